// Life of the main window: the start-up steps in their order, coming forward
// from the tray, the first appearance, minimising and the exit procedure.
#include "app/ui/MainWindow.h"
#include "platform/Clock.h"

#include "app/OrganizerArchive.h"

#include "shell/ui/Section.h"
#include "app/ui/SectionTabBar.h"
#include "app/ui/SpecialMenu.h"
#include "app/ui/TitleBar.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/ScreenInfo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TrayIcon.h"
#include "store/Archive.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Settings.h"
#include "store/ui/MessagesArchiveUi.h"

#include <QAction>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

namespace vk {

namespace {
// Runs a step of the opening again for as long as another program holds the
// archive: a busy archive is told in Italian and is no reason to end.
void retryWhileBusy(QWidget *parent, const std::function<void()> &step)
{
    for (;;) {
        try {
            step();
            return;
        } catch (const DbError &e) {
            if (!e.busy())
                throw;
            Messages::warning(QStringLiteral("L'archivio è in uso da un altro programma (per esempio velmora "
                                             "dalla riga di comando).\nPremi OK e riprovo ad aprirlo."),
                              parent);
        }
    }
}
} // namespace

// The start-up (FormCreate). Each step does the window's own share first, then every plugged-in part
// hears it (StartupStep names them all).
void MainWindow::runStartup()
{
    static constexpr StartupStep order[] = {
        StartupStep::ColourDepth,
        StartupStep::PrivateState,
        StartupStep::WorkFolderRedirect,
        StartupStep::OpenArchive,
        StartupStep::BuildSchema,
        StartupStep::LoadSettings,
        StartupStep::PurgeExpired,
        StartupStep::GroupLists,
        StartupStep::UpgradeSettings,
        StartupStep::Lock,
        StartupStep::ReadAgenda,
        StartupStep::WindowSize,
        StartupStep::TodayCheck,
        StartupStep::ReadLists,
        StartupStep::WorkFolderLabel,
        StartupStep::AlarmCounters,
        StartupStep::Finish,
    };
    try {
        for (StartupStep s : order) {
            step(s);
            if (m_startupAborted)
                return;
        }
    } catch (const DbError &e) {
        // The archive cannot be opened: the general error report, then the end.
        Messages::error(e.message(), this);
        m_startupAborted = true;
        m_terminateRequested = true;
        return;
    }
    m_state.flags.startupFinished = true;
}

void MainWindow::step(StartupStep s)
{
    switch (s) {
    case StartupStep::ColourDepth:
        if (screeninfo::colourDepth() <= 8) {
            m_tray->setVisible(false);
            const bool go = Messages::warningQuestion(QStringLiteral(
                "La corretta esecuzione di Velmora Organizer richiede che Windows sia settato a più di 256 colori. "
                "Con pochi colori l'interfaccia del programma potrebbe risultare incomprensibile o addirittura "
                "bloccarsi.\rCredi se sia il caso di continuare lo stesso?\rScegli \"Si\" per sfidare la sorte, "
                "oppure \"NO\" (consigliato) per parare la botta."), this);
            if (!go)
                m_terminateRequested = true;
        }
        if (!m_terminateRequested)
            m_tray->setVisible(TrayIcon::available());
        break;
    case StartupStep::PrivateState:
        m_state.programFolder = programfolder::writablePath();
        m_tray->setPicture(4);
        m_state.setAgendaDate(m_state.clock().today());
        m_state.setArchive(organizer::makeArchive(*m_archiveUi));
        if (!m_state.archive()->computeWorkFolder(m_state.programFolder)) {
            // The work folder path is too long: the program ends at once.
            Messages::warning(m_state.archive()->error(), this);
            m_startupAborted = true;
            m_terminateRequested = true;
            return;
        }
        m_state.workFolder = m_state.archive()->workFolder();
        break;
    case StartupStep::WorkFolderRedirect:
        m_state.archive()->readWorkFolderRedirect();
        m_state.workFolder = m_state.archive()->workFolder();
        break;
    case StartupStep::OpenArchive:
        retryWhileBusy(this, [this] { m_state.archive()->openArchive(); });
        // An unusable redirected folder may have given way to the default one.
        m_state.workFolder = m_state.archive()->workFolder();
        break;
    case StartupStep::BuildSchema:
        retryWhileBusy(this, [this] { m_state.archive()->buildSchema(); });
        m_state.creationReport = m_state.archive()->creationReportText();
        break;
    case StartupStep::LoadSettings:
        reloadSettings();
        break;
    case StartupStep::UpgradeSettings: {
        m_state.setDialogScale(100 + 10 * m_state.settings().scalaIndex);
        applyTabVisibility();
        applyStartTab();
        applyHideTips(m_state.settings().hidetips);
        break;
    }
    case StartupStep::Lock:
        if (!m_state.settings().psw.isEmpty() && m_state.settings().blocco)
            m_state.flags.screenLocked = true;
        break;
    case StartupStep::WindowSize:
        resize(m_state.settings().winWidth, m_state.settings().winHeight);
        relayout();
        if (m_state.settings().winStato != QLatin1String("wsNormal"))
            setWindowState(windowState() | Qt::WindowMaximized);
        break;
    case StartupStep::TodayCheck: {
        const QString first = m_state.arguments.value(0).toUpper();
        if ((first == QLatin1String("CONTROLLO") || first == QLatin1String("CONTROL")) && m_state.agendaRowCount == 0)
            m_terminateRequested = true;
        break;
    }
    default:
        break;
    }
    for (ShellPart *p : parts())
        p->startupStep(s);
}

void MainWindow::reloadSettings()
{
    try {
        retryWhileBusy(this, [this] { m_state.readSettings(); });
    } catch (const DbError &e) {
        Messages::error(settingsErrorText(e), this);
        m_terminateRequested = true;
        return;
    }
    SectionColours colours = m_state.colours();
    QString error;
    if (!sectioncolours::readFromSettings(m_state.settings(), colours, &error))
        Messages::error(error, this);
    else
        m_state.setColours(colours);
    for (ShellPart *p : parts())
        p->settingsLoaded();
    emit m_state.settingsReloaded();
    applySectionColour();
}

void MainWindow::applyStartTab()
{
    const QString start = m_state.settings().startab;
    if (start == QLatin1String("-")) {
        m_pages->setCurrentIndex(SecToday);
        Settings s = m_state.settings();
        s.startab = QStringLiteral("4");
        m_state.settingsStore().saveSettings(s);
        m_state.readSettings();
        return;
    }
    bool ok = false;
    const int index = start.toInt(&ok);
    if (ok && index >= 0 && index < SectionTotal && m_pages->isTabVisible(index))
        m_pages->setCurrentIndex(index);
}

void MainWindow::firstShowTick()
{
    if (m_state.flags.autoNoticeRunning)
        return; // tries again at the next tick
    const bool readable = m_state.database() && m_state.database()->isOpen();
    // Without a notification area the window always shows, so that the
    // program is never left invisible.
    if ((readable && !m_state.settings().minimized) || !TrayIcon::available())
        restoreFromTray();
    else
        windowShown(); // the window stays in the tray: nothing waits for its paint
    m_tray->setPicture(0);
    m_firstShowTimer.stop();
}

void MainWindow::windowShown()
{
    if (m_shownHeard || !m_state.flags.startupFinished)
        return;
    m_shownHeard = true;
    for (ShellPart *p : parts())
        p->windowShown();
}

void MainWindow::restoreFromTray()
{
    if (m_state.flags.autoNoticeRunning)
        return;
    raise();
    activateWindow();
    if (!m_titleBar->topButton()->isChecked() || m_state.flags.windowMinimized)
        m_appearTimer.start();
}

void MainWindow::comeForwardRequest()
{
    if (m_state.flags.autoNoticeRunning)
        return;
    const bool top = m_titleBar->topButton()->isChecked();
    if (!top && windowHandle()) {
        windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
        windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
    }
    raise();
    if (!top || m_state.flags.windowMinimized)
        m_appearTimer.start();
}

void MainWindow::appearTick()
{
    ShellFlags &f = m_state.flags;
    if (f.autoNoticeRunning || !f.restoreReady)
        return;
    f.windowMinimized = false;
    if (m_tray->isAnimating()) {
        m_pages->setCurrentIndex(SecToday);
        m_tray->stopAnimation();
        m_tray->setPicture(0);
    }
    if (f.firstShowPending)
        firstAppearance();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    runTabChange();
    activateWindow();
    m_appearTimer.stop();
    for (ShellPart *p : parts())
        p->cameForward();
}

void MainWindow::firstAppearance()
{
    ShellFlags &f = m_state.flags;
    f.restoreReady = false;
    if (width() < MinWidth || height() < MinHeight)
        resize(qMax(width(), MinWidth), qMax(height(), MinHeight));
    for (ShellPart *p : parts())
        p->firstAppearance();
    if (!m_state.creationReport.isEmpty())
        Messages::information(m_state.creationReport, this, Archive::creationReportCaption());
    m_state.creationReport.clear();
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->setTabText(i, QLatin1Char(' ') + m_pages->tabText(i).trimmed() + QLatin1Char(' '));
    f.firstShowPending = false;
    f.restoreReady = true;
    setMinimumSize(MinWidth, MinHeight);
    if (width() < MinWidth || height() < MinHeight)
        resize(qMax(width(), MinWidth), qMax(height(), MinHeight));
}

void MainWindow::minimizeToTray()
{
    for (ShellPart *p : parts())
        p->minimizingToTray();
    if (TrayIcon::available()) {
        m_tray->setVisible(true);
        hide();
    } else {
        showMinimized();
    }
    m_state.flags.windowMinimized = true;
}

void MainWindow::minimizeToBar()
{
    showMinimized();
    m_state.flags.windowMinimized = true;
}

bool MainWindow::requestExit()
{
    // One question, one answer: an exit asked again while its questions are
    // open (a second Esc, the window manager's close) waits for them, and
    // once decided the program ends without asking again.
    if (m_exiting)
        return true;
    if (m_askingExit)
        return false;
    m_askingExit = true;
    const bool go = [this] {
        // A new password waiting in the special menu is confirmed first.
        if (SpecialMenu *menu = specialMenu())
            menu->closeMenu();
        if (!mayLeave(Leave::Exit))
            return false;
        m_trayExit->setEnabled(false);
        for (ShellPart *p : parts()) {
            if (!p->confirmExit()) {
                m_trayExit->setEnabled(true);
                return false;
            }
        }
        return true;
    }();
    m_askingExit = false;
    if (!go)
        return false;
    endProgram();
    return true;
}

// The exit is decided: the application's quit closes every window, and this
// one then lets itself be closed.
void MainWindow::endProgram()
{
    m_exiting = true;
    m_tray->setVisible(false);
    emit terminated();
}

} // namespace vk

namespace vk {

void MainWindow::terminateNow()
{
    // During the start-up the program ends once the start-up is over.
    if (!m_state.flags.startupFinished) {
        m_terminateRequested = true;
        return;
    }
    endProgram();
}

void MainWindow::comeForward() { m_appearTimer.start(); }

} // namespace vk
