/*
 * Decides when the main window first appears, when it comes forward and how it leaves, using two
 * one-millisecond timers that retry until no shell part holds the window back. firstShowTick
 * either restores the window or leaves it in the tray, then stops its timer. restoreFromTray and
 * comeForwardRequest raise the window and start TimerAppari, whose appearTick does the showing. On
 * the first show appearTick also runs firstAppearance, then notifies every part. The ShellFlags in
 * AppState are shared with the window: windowMinimized, restoreReady and firstShowPending.
 */
#include "app/ui/WindowPresence.h"

#include "app/ui/MainWindow.h"
#include "app/ui/PageControl.h"
#include "app/ui/TitleBar.h"
#include "app/ui/TrayControl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TrayIcon.h"
#include "store/Archive.h"
#include "store/Database.h"

#include <QToolButton>
#include <QWindow>

namespace vk {

WindowPresence::WindowPresence(MainWindow &window, TrayControl &tray) : QObject(&window), m_window(window), m_tray(tray)
{
    m_firstShowTimer.setObjectName(QStringLiteral("TimerRitorna"));
    // With a 1 ms interval each tick is a retry, repeated until a tick gets past noticeOpen.
    m_firstShowTimer.setInterval(1);
    connect(&m_firstShowTimer, &QTimer::timeout, this, &WindowPresence::firstShowTick);
    m_appearTimer.setObjectName(QStringLiteral("TimerAppari"));
    m_appearTimer.setInterval(1);
    connect(&m_appearTimer, &QTimer::timeout, this, &WindowPresence::appearTick);
}

bool WindowPresence::noticeOpen() const
{
    const QList<ShellPart *> parts = m_window.parts();
    // True as soon as any part reports holdsWindowBack; with no parts it is false.
    return std::any_of(parts.begin(), parts.end(), [](const ShellPart *p) { return p->holdsWindowBack(); });
}

void WindowPresence::firstShowTick()
{
    if (noticeOpen())
        return; // tries again at the next tick
    AppState &state = m_window.state();
    // A missing or closed database makes this false, so then a window with a tray stays in the
    // tray even when minimized is off.
    const bool readable = state.database() && state.database()->isOpen();
    // Without a notification area the window always shows, so that the
    // program is never left invisible.
    if ((readable && !state.settings().minimized) || !m_tray.icon()->available())
        restoreFromTray();
    else
        m_window.windowShown(); // the window stays in the tray: nothing waits for its paint
    m_tray.icon()->setPicture(0);
    // The timer stops only here, so a tick blocked by noticeOpen leaves it running for another
    // try.
    m_firstShowTimer.stop();
}

void WindowPresence::restoreFromTray()
{
    if (noticeOpen())
        return;
    m_window.raise();
    m_window.activateWindow();
    // An always-on-top window that is not flagged minimized is only raised and activated; every
    // other case goes through appearTick.
    if (!m_window.titleBar()->topButton()->isChecked() || m_window.state().flags.windowMinimized)
        m_appearTimer.start();
}

void WindowPresence::comeForwardRequest()
{
    if (noticeOpen())
        return;
    const bool top = m_window.titleBar()->topButton()->isChecked();
    // Setting and clearing the stay-on-top hint lifts a window that is not topmost above others
    // before raise(); without a native handle this step is skipped.
    if (QWindow *handle = m_window.windowHandle(); !top && handle) {
        handle->setFlag(Qt::WindowStaysOnTopHint, true);
        handle->setFlag(Qt::WindowStaysOnTopHint, false);
    }
    m_window.raise();
    if (!top || m_window.state().flags.windowMinimized)
        m_appearTimer.start();
}

void WindowPresence::appearTick()
{
    ShellFlags &f = m_window.state().flags;
    // restoreReady is false while firstAppearance runs, so a tick arriving during it (for example
    // while its message box is open) returns and retries.
    if (noticeOpen() || !f.restoreReady)
        return;
    f.windowMinimized = false;
    // A pending alarm brought the window forward: the day agenda shows it.
    if (m_tray.quieten())
        m_window.pages()->setCurrentIndex(SecToday);
    if (f.firstShowPending)
        firstAppearance();
    // Only the minimized bit is cleared, so a maximized state survives the restore.
    if (m_window.isMinimized())
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.runTabChange();
    m_window.activateWindow();
    m_appearTimer.stop();
    for (ShellPart *p : m_window.parts())
        p->cameForward();
}

void WindowPresence::firstAppearance()
{
    MainWindow &w = m_window;
    AppState &state = w.state();
    ShellFlags &f = state.flags;
    f.restoreReady = false;
    // Run before the parts' first appearance and again after setMinimumSize, so the window is at
    // least MinWidth by MinHeight at both points.
    const auto growToMinimum = [&w] {
        if (w.width() < MainWindow::MinWidth || w.height() < MainWindow::MinHeight)
            w.resize(qMax(w.width(), MainWindow::MinWidth), qMax(w.height(), MainWindow::MinHeight));
    };
    growToMinimum();
    for (ShellPart *p : w.parts())
        p->firstAppearance();
    if (!state.creationReport.isEmpty())
        Messages::information(state.creationReport, &w, Archive::creationReportCaption());
    // Cleared even when empty, so the report is shown at most once.
    state.creationReport.clear();
    QTabWidget *pages = w.pages();
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabText(i, QLatin1Char(' ') + pages->tabText(i).trimmed() + QLatin1Char(' '));
    f.firstShowPending = false;
    f.restoreReady = true;
    w.setMinimumSize(MainWindow::MinWidth, MainWindow::MinHeight);
    growToMinimum();
}

void WindowPresence::minimizeToTray()
{
    for (ShellPart *p : m_window.parts())
        p->minimizingToTray();
    if (m_tray.icon()->available()) {
        m_tray.icon()->setVisible(true);
        m_window.hide();
    } else {
        m_window.showMinimized();
    }
    // Set in both branches, so the flag reads minimized whether the window went to the tray or to
    // the task bar.
    m_window.state().flags.windowMinimized = true;
}

void WindowPresence::minimizeToBar()
{
    m_window.showMinimized();
    m_window.state().flags.windowMinimized = true;
}

} // namespace vk
