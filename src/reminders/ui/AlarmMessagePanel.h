#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

class QColor;


namespace vk {

// The one-line message panel above the day agenda (Panel_MEssaggio), where
// an alarm writes and blinks until it is clicked. Without a panel (no day
// agenda) it only keeps the text.
class AlarmMessagePanel : public QObject {
    Q_OBJECT
public:
    explicit AlarmMessagePanel(QLabel *panel, QObject *parent = nullptr);

    QLabel *widget() const { return m_panel; }

    // An alarm: the kind's colour, a font colour (white or black where it
    // would not read), the hand cursor; the whole description as the tip
    // (the panel shows what fits of its lines).
    void showAlarm(const QColor &background, const QColor &font, const QString &description = QString());
    // At rest: no text, the button-face colour, a navy font, the arrow.
    void rest();
    QString text() const { return m_text; }
    void setText(const QString &text);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLabel> m_panel;
    QString m_text;
};

} // namespace vk
