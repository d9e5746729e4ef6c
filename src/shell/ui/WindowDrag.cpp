#include "shell/ui/WindowDrag.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vk {

WindowDrag::WindowDrag(QWidget *window) : QObject(window), m_window(window)
{
    // A modal dialog taking the mouse, or the window losing it, ends a drag.
    m_window->installEventFilter(this);
}

void WindowDrag::watch(QWidget *panel)
{
    panel->installEventFilter(this);
    m_handles.append(panel);
}

QList<QWidget *> WindowDrag::handles() const
{
    QList<QWidget *> list;
    for (const QPointer<QWidget> &w : m_handles)
        if (w)
            list.append(w);
    return list;
}

namespace {
// A control that acts on a press of its own: a button, a field, a list box,
// a spin box, a slider. Watched as a handle, it still keeps its presses.
bool takesPresses(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractSlider *>(w);
}
} // namespace

bool WindowDrag::landsOnPanel(const QWidget *panel, const QPoint &pos)
{
    if (takesPresses(panel))
        return false;
    const QWidget *hit = panel->childAt(pos);
    if (!hit)
        return true;
    // Only the panel's own labels: a label deeper inside (a counter, a
    // caption of a section) belongs to the controls there.
    const auto *label = qobject_cast<const QLabel *>(hit);
    if (!label || label->parentWidget() != panel)
        return false;
    // A label whose text can be selected (the work folder's name) or edited,
    // or that really holds a link, keeps its presses.
    const Qt::TextInteractionFlags flags = label->textInteractionFlags();
    const bool link = (flags & Qt::LinksAccessibleByMouse) && label->textFormat() != Qt::PlainText
                      && label->text().contains(QLatin1String("<a "), Qt::CaseInsensitive);
    return !(flags & (Qt::TextSelectableByMouse | Qt::TextEditable)) && !link;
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
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowBlocked:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            release();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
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
