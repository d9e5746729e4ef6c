#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QMouseEvent;
class QSize;

namespace vk {

class MainWindow;

// How the borderless main window changes its size: by its edges (the
// cursor shows the direction, the window manager resizes), maximised and
// back, "Default" (the smallest size), "Fissa" (the current size stored as
// the size to start with) and always on top.
class WindowSizing : public QObject {
    Q_OBJECT
public:
    explicit WindowSizing(MainWindow &window);

    // The window's own mouse handlers: true when a press started a resize.
    bool press(QMouseEvent *event);
    void hover(const QPoint &pos);

    void setDefaultSize();
    void fixSize();
    void toggleMaximized();
    void setAlwaysOnTop(bool on);
    // The size shown on the options page, and whether "Default" applies.
    std::function<void(const QSize &size, bool canShrink)> sizeShown;
    void showSize();

private:
    Qt::Edges edgesAt(const QPoint &pos) const;

    MainWindow &m_window;
};

} // namespace vk
