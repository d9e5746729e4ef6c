// The frame's own events: the mouse on the border and on the frame's
// panels, Esc, closing from outside, painting and resizing.
#include "app/ui/MainWindow.h"

#include "app/ui/PageControl.h"
#include "app/ui/WindowSizing.h"
#include "shell/ui/WindowDrag.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace vk {

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_sizing->press(event))
        return;
    if (WindowDrag::landsOnPanel(this, event->position().toPoint()))
        m_drag->press(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drag->move(event))
        m_sizing->hover(event->position().toPoint());
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag->release();
    QWidget::mouseReleaseEvent(event);
}

// Esc anywhere in the window, with no menu or dialog open, is the exit.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Escape && w && w->window() == this && !QApplication::activePopupWidget()
            && !QApplication::activeModalWidget()) {
            requestExit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The reads put off at the start follow the first paint, once it is on
    // the screen.
    if (!m_shownHeard)
        QTimer::singleShot(0, this, &MainWindow::windowShown);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window from outside (window manager) is the exit procedure;
    // once the exit is decided (the quit closes every window) it closes.
    if (m_exiting) {
        event->accept();
        return;
    }
    event->ignore();
    if (requestExit())
        event->accept();
}

void MainWindow::showTableMenu(const QPoint &globalPos)
{
    // Not in read-only mode (the options tab is hidden then).
    if (!m_pages->isTabVisible(SecSetup))
        return;
    tableMenu()->popup(globalPos);
}

} // namespace vk
