#include "shell/ui/WindowDrag.h"

#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vk {

WindowDrag::WindowDrag(QWidget *window) : QObject(window), m_window(window) {}

void WindowDrag::watch(QWidget *panel)
{
    panel->installEventFilter(this);
}

bool WindowDrag::landsOnPanel(const QWidget *panel, const QPoint &pos)
{
    const QWidget *hit = panel->childAt(pos);
    if (!hit)
        return true;
    const auto *label = qobject_cast<const QLabel *>(hit);
    // A label whose text can be selected (the work folder's name) keeps its presses.
    return label && !(label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextEditable));
}

bool WindowDrag::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (pressed)
        pressed();
    if (allowed && !allowed())
        return false;
    if (m_window->windowHandle() && m_window->windowHandle()->startSystemMove())
        return true;
    m_dragging = true;
    m_dragStart = event->globalPosition().toPoint();
    m_windowStart = m_window->pos();
    return true;
}

bool WindowDrag::move(QMouseEvent *event)
{
    if (!m_dragging)
        return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        m_dragging = false;
        return false;
    }
    m_window->move(m_windowStart + event->globalPosition().toPoint() - m_dragStart);
    return true;
}

bool WindowDrag::eventFilter(QObject *watched, QEvent *event)
{
    auto *panel = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (panel && landsOnPanel(panel, e->position().toPoint()))
            return press(e);
        break;
    }
    case QEvent::MouseMove:
        return move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        release();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vk
