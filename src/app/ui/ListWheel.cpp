/*
 * Turns wheel events over any item view inside one window into Up or Down key presses sent to that
 * view, so the current row moves instead of the view scrolling. Events elsewhere pass on
 * untouched.
 */
#include "app/ui/ListWheel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace vk {

namespace {
QAbstractItemView *viewAround(QObject *o)
{
    for (QObject *p = o; p; p = p->parent())
        if (auto *view = qobject_cast<QAbstractItemView *>(p))
            return view;
    return nullptr;
}
} // namespace

ListWheel::ListWheel(QWidget *window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

ListWheel::~ListWheel() { qApp->removeEventFilter(this); }

bool ListWheel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    QAbstractItemView *view = w && w->window() == m_window ? viewAround(watched) : nullptr;
    if (!view)
        return false;
    auto *we = static_cast<QWheelEvent *>(event);
    // Small turns add up: 40 then 90 gives 130, which is one notch, one Key_Up and 10 carried
    // over; -240 gives two Key_Down.
    m_remainder += we->angleDelta().y();
    const int notches = m_remainder / 120;
    if (notches == 0 && we->angleDelta().y() != 0)
        return true;
    m_remainder -= notches * 120;
    // An event with no vertical turn still sends one Key_Down.
    const int steps = notches == 0 ? 1 : qAbs(notches);
    const int key = notches > 0 ? Qt::Key_Up : Qt::Key_Down;
    for (int i = 0; i < steps; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    }
    return true;
}

} // namespace vk
