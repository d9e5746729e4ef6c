#pragma once

#include "reminders/PopupSpec.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QTimer;

namespace vk {

// One pop-up window: a gradient panel with a bold title and a text,
// clicked anywhere to acknowledge.
class SlidePopupWindow : public QWidget {
    Q_OBJECT
public:
    explicit SlidePopupWindow(const PopupSpec &spec);
    const PopupSpec &spec() const { return m_spec; }
    // Colour value of the top of the gradient (a Windows colour integer:
    // red in the low byte, blue in the high one).
    static constexpr quint32 GradientColourValue = 13540765;
    static QColor gradientTop();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    PopupSpec m_spec;
};

// The slide-in pop-up component: pop-ups slide in at the bottom right of
// the screen of the anchor window and stack upwards; each stays for its
// display time (0: until clicked). A click on any of them signals
// clicked() and closes that one.
class SlidePopup : public QObject {
    Q_OBJECT
public:
    explicit SlidePopup(QWidget *anchor, QObject *parent = nullptr);
    ~SlidePopup() override;

    void show(const PopupSpec &spec);
    void closeAll();
    // Pop-ups on the screen, oldest first.
    QList<SlidePopupWindow *> windows() const;
    // Test hook: a click on the pop-up at index.
    void click(int index);

signals:
    void clicked();

private:
    QRect screenArea() const;
    QList<QPoint> places() const;
    void remove(SlidePopupWindow *w);
    void restack();

    QPointer<QWidget> m_anchor;
    QList<QPointer<SlidePopupWindow>> m_windows;
};

} // namespace vk
