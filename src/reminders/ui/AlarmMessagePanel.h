#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QColor;
class QWidget;

namespace vk {

// The one-line message panel above the day agenda (Panel_MEssaggio), where
// an alarm writes and blinks until it is clicked. When the day agenda page
// has none, install() puts one right above its grid.
class AlarmMessagePanel : public QObject {
    Q_OBJECT
public:
    explicit AlarmMessagePanel(QWidget *window, QObject *parent = nullptr);

    void install();
    QWidget *widget() const;

    // An alarm: the kind's colour, a font colour, the hand cursor.
    void showAlarm(const QColor &background, const QColor &font);
    // At rest: no text, the button-face colour, a navy font, the arrow.
    void rest();
    QString text() const { return m_text; }
    void setText(const QString &text);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *textHolder() const;

    QPointer<QWidget> m_window;
    mutable QPointer<QWidget> m_panel;
    QString m_text;
};

} // namespace vk
