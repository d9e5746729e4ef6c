#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QMouseEvent;
class QWidget;

namespace vk {

// Moves a frameless window by its panels: a left press that lands on a
// watched panel itself, or on a plain label of its own (a direct child),
// drags the window (through the window manager where it can, else by hand).
// A press on anything else inside the panel (a button, a field, a grid, a
// label deeper inside, also a disabled control) is left to that control,
// and so is a press on a watched control itself (a button made a handle
// keeps its clicks).
// A drag by hand ends with the release, and also when a modal dialog blocks
// the window or the window loses the activation.
class WindowDrag : public QObject {
    Q_OBJECT
public:
    explicit WindowDrag(QWidget *window);

    void watch(QWidget *panel);
    // The watched panels that still exist, in the order they were given.
    QList<QWidget *> handles() const;
    // For the window's own mouse handlers (its border); true when the event
    // belonged to a drag.
    bool press(QMouseEvent *event);
    bool move(QMouseEvent *event);
    void release() { m_dragging = false; }
    bool dragging() const { return m_dragging; }

    // Called on every left press that may drag (before it starts), and asked
    // whether a drag may start (for instance not while maximised).
    std::function<void()> pressed;
    std::function<bool()> allowed;

    // True when a press at pos (in panel's coordinates) lands on the panel
    // itself or on a plain label of its own.
    static bool landsOnPanel(const QWidget *panel, const QPoint &pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QList<QPointer<QWidget>> m_handles;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_windowStart;
};

} // namespace vk
