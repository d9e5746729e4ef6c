/*
 * Resizes, maximises and pins the borderless main window. edgesAt turns a point in window
 * coordinates into the edges lying within ResizeMargin pixels. hover maps those edges to a cursor
 * shape, and press hands them to the window system's own resize. After a size change showSize
 * reports the size through the optional sizeShown callback. fixSize stores the current size in the
 * settings and reloads them, and setAlwaysOnTop works with the title bar's top button.
 */
#include "app/ui/WindowSizing.h"

#include "app/ui/MainWindow.h"
#include "app/ui/TitleBar.h"
#include "shell/ui/ErrorBoundary.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "store/Settings.h"

#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>

namespace vk {

namespace {
constexpr int ResizeMargin = 4;
}

WindowSizing::WindowSizing(MainWindow &window) : QObject(&window), m_window(window) {}

Qt::Edges WindowSizing::edgesAt(const QPoint &pos) const
{
    Qt::Edges e;
    // Example: on a window 800 pixels wide, x=2 is LeftEdge and x=796 is RightEdge (796 ≥ 800−4);
    // near a corner a point carries two edges.
    if (pos.x() < ResizeMargin) e |= Qt::LeftEdge;
    if (pos.x() >= m_window.width() - ResizeMargin) e |= Qt::RightEdge;
    if (pos.y() < ResizeMargin) e |= Qt::TopEdge;
    if (pos.y() >= m_window.height() - ResizeMargin) e |= Qt::BottomEdge;
    return e;
}

bool WindowSizing::press(QMouseEvent *event)
{
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    // With no edge, a maximized window, another button or no native handle, startSystemResize is
    // never called and false is returned.
    return edges && !m_window.isMaximized() && event->button() == Qt::LeftButton && m_window.windowHandle()
           && m_window.windowHandle()->startSystemResize(edges);
}

void WindowSizing::hover(const QPoint &pos)
{
    const Qt::Edges e = edgesAt(pos);
    // Corners are tested before sides so that two edges give a diagonal cursor: top-left and
    // bottom-right share one diagonal, top-right and bottom-left the other.
    if ((e & Qt::LeftEdge && e & Qt::TopEdge) || (e & Qt::RightEdge && e & Qt::BottomEdge))
        m_window.setCursor(Qt::SizeFDiagCursor);
    else if ((e & Qt::RightEdge && e & Qt::TopEdge) || (e & Qt::LeftEdge && e & Qt::BottomEdge))
        m_window.setCursor(Qt::SizeBDiagCursor);
    else if (e & (Qt::LeftEdge | Qt::RightEdge))
        m_window.setCursor(Qt::SizeHorCursor);
    else if (e & (Qt::TopEdge | Qt::BottomEdge))
        m_window.setCursor(Qt::SizeVerCursor);
    else
        m_window.unsetCursor();
}

void WindowSizing::showSize()
{
    const MainWindow &w = m_window;
    if (sizeShown)
        sizeShown(w.size(), !(w.isMaximized() || (w.width() == MainWindow::MinWidth && w.height() == MainWindow::MinHeight)));
}

void WindowSizing::setDefaultSize()
{
    // A maximized window is restored first so that the resize applies to the normal window.
    if (m_window.isMaximized())
        m_window.showNormal();
    m_window.resize(MainWindow::MinWidth, MainWindow::MinHeight);
    showSize();
}

void WindowSizing::fixSize()
{
    if (!Messages::question(QStringLiteral("Vuoi memorizzare le mie dimensioni correnti come dimensioni di default?"), &m_window))
        return;
    // When maximized only the state is stored, not the size; settings are reloaded only when
    // guarded reports that the store went through.
    const bool stored = guarded(&m_window, [this] {
        SettingsStore store = m_window.state().settingsStore();
        if (m_window.isMaximized())
            store.set(&Settings::winStato, QStringLiteral("wsMaximized"));
        else
            store.saveWindow(m_window.width(), m_window.height(), QStringLiteral("wsNormal"));
    });
    if (stored)
        m_window.reloadSettings();
}

void WindowSizing::toggleMaximized()
{
    m_window.raise();
    m_window.activateWindow();
    if (m_window.isMaximized())
        m_window.showNormal();
    else
        m_window.showMaximized();
    // The icon follows the state after the switch: a maximized window shows "restore".
    const QString icon = m_window.isMaximized() ? QStringLiteral("restore") : QStringLiteral("maximize");
    m_window.titleBar()->sizeButton()->setIcon(icons::get(icon));
    m_window.raise();
    m_window.activateWindow();
    showSize();
}

void WindowSizing::setAlwaysOnTop(bool on)
{
    QToolButton *top = m_window.titleBar()->topButton();
    // When the button does not match, it is only checked or unchecked and the method returns; the
    // flag changes only on a call where button and request agree.
    if (top->isChecked() != on) {
        top->setChecked(on);
        return;
    }
    const bool visible = m_window.isVisible();
    if (m_window.windowHandle()) {
        m_window.windowHandle()->setFlag(Qt::WindowStaysOnTopHint, on);
    } else {
        // setWindowFlag hides the widget, so a window that was visible is shown again.
        m_window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (visible)
            m_window.show();
    }
}

} // namespace vk
