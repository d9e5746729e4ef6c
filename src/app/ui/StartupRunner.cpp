/*
 * Runs the main window's start-up as a fixed list of StartupStep values. run() walks the list and
 * hands each value to step(), which does the window's own share of that step and then passes the
 * value to every part from m_window.parts(). Two paths stop the list: abort(), which sets
 * m_aborted and asks the window to terminate, and a DbError leaving a step, which is shown as an
 * error and then aborts. retryWhileBusy() wraps opening the archive and building its schema, so a
 * busy archive means a warning and another try rather than failure. startupFinished is set only
 * when every step has run.
 */
#include "app/ui/StartupRunner.h"

#include "app/OrganizerArchive.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PageControl.h"
#include "app/ui/Sections.h"
#include "app/ui/TrayControl.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TrayIcon.h"
#include "store/Archive.h"
#include "store/DbError.h"
#include "store/Settings.h"


namespace vk {

// Runs step until it returns normally. A DbError that is not busy is rethrown to the caller (run()
// catches it); a busy one shows the warning and the loop tries again, with no limit on the number
// of tries. Other exceptions pass straight through.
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

StartupRunner::StartupRunner(MainWindow &window, TrayControl &tray, ArchiveUi &archiveUi)
    : m_window(window), m_tray(tray), m_archiveUi(archiveUi)
{
}

void StartupRunner::run()
{
    // The order matters: PrivateState creates the archive that WorkFolderRedirect, OpenArchive and
    // BuildSchema use, and LoadSettings comes before the steps that read settings
    // (UpgradeSettings, Lock, WindowSize). Steps with no case in step() reach only the parts.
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
            // Checked after each step, parts included, so nothing runs after abort().
            if (m_aborted)
                return;
        }
    } catch (const DbError &e) {
        // The archive cannot be opened: the general error report, then the end.
        Messages::error(e.message(), &m_window);
        abort();
        return;
    }
    // Not reached after an abort or a caught DbError.
    m_window.state().flags.startupFinished = true;
}

void StartupRunner::abort()
{
    m_aborted = true;
    m_window.terminateNow();
}

void StartupRunner::step(StartupStep s)
{
    AppState &state = m_window.state();
    switch (s) {
    case StartupStep::ColourDepth:
        checkColourDepth();
        break;
    case StartupStep::PrivateState:
        state.programFolder = programfolder::writablePath();
        m_tray.icon()->setPicture(4);
        state.setAgendaDate(state.clock().today());
        state.setArchive(organizer::makeArchive(m_archiveUi));
        // When this fails, the return below also skips the parts' share of PrivateState.
        if (!state.archive()->computeWorkFolder(state.programFolder)) {
            // The work folder path is too long: the program ends at once.
            Messages::warning(state.archive()->error(), &m_window);
            abort();
            return;
        }
        state.workFolder = state.archive()->workFolder();
        break;
    case StartupStep::WorkFolderRedirect:
        state.archive()->readWorkFolderRedirect();
        state.workFolder = state.archive()->workFolder();
        break;
    case StartupStep::OpenArchive:
        retryWhileBusy(&m_window, [&state] { state.archive()->openArchive(); });
        // An unusable redirected folder may have given way to the default one.
        state.workFolder = state.archive()->workFolder();
        break;
    case StartupStep::BuildSchema:
        retryWhileBusy(&m_window, [&state] { state.archive()->buildSchema(); });
        state.creationReport = state.archive()->creationReportText();
        break;
    case StartupStep::LoadSettings:
        m_window.reloadSettings();
        break;
    case StartupStep::UpgradeSettings:
        // Each scale index adds ten percent: index 0 gives 100, index 3 gives 130.
        state.setDialogScale(100 + 10 * state.settings().scalaIndex);
        m_window.pages()->applyTabVisibility(m_window.readOnly());
        applyStartTab();
        m_window.pages()->applyHideTips(state.settings().hidetips);
        break;
    case StartupStep::Lock:
        // An empty password never locks the screen, whatever blocco says.
        if (!state.settings().psw.isEmpty() && state.settings().blocco)
            state.flags.screenLocked = true;
        break;
    case StartupStep::WindowSize:
        m_window.resize(state.settings().winWidth, state.settings().winHeight);
        m_window.relayout();
        // Any value other than "wsNormal" maximises the window.
        if (state.settings().winStato != QLatin1String("wsNormal"))
            m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
        break;
    case StartupStep::TodayCheck: {
        // Upper-cased, so "controllo" matches as well; with no arguments value(0) gives an empty
        // string, which matches neither word.
        const QString first = state.arguments.value(0).toUpper();
        if ((first == QLatin1String("CONTROLLO") || first == QLatin1String("CONTROL")) && state.agendaRowCount == 0)
            m_window.terminateNow();
        break;
    }
    default:
        break;
    }
    // Parts hear each step after the window's own share has run.
    for (ShellPart *p : m_window.parts())
        p->startupStep(s);
}

void StartupRunner::checkColourDepth()
{
    TrayIcon *icon = m_tray.icon();
    // A depth of 8 bits or less (256 colours at most): the tray icon is hidden while the question
    // is asked, and answering no requests termination.
    if (m_window.desktop().colourDepth() <= 8) {
        icon->setVisible(false);
        const bool go = Messages::warningQuestion(QStringLiteral(
            "La corretta esecuzione di Velmora Organizer richiede che Windows sia settato a più di 256 colori. "
            "Con pochi colori l'interfaccia del programma potrebbe risultare incomprensibile o addirittura "
            "bloccarsi.\rCredi se sia il caso di continuare lo stesso?\rScegli \"Si\" per sfidare la sorte, "
            "oppure \"NO\" (consigliato) per parare la botta."), &m_window);
        if (!go)
            m_window.terminateNow();
    }
    // Unless termination was requested, the icon is shown again only if the tray reports it
    // available.
    if (!m_window.terminateRequested())
        icon->setVisible(icon->available());
}

void StartupRunner::applyStartTab()
{
    AppState &state = m_window.state();
    PageControl *pages = m_window.pages();
    const QString start = state.settings().startab;
    // "-" selects SecToday and stores that index, so later starts take the numeric path;
    // readSettings() reloads the stored values into the state.
    if (start == QLatin1String("-")) {
        pages->setCurrentIndex(SecToday);
        Settings s = state.settings();
        s.startab = QString::number(SecToday);
        state.settingsStore().saveSettings(s);
        state.readSettings();
        return;
    }
    bool ok = false;
    const int index = start.toInt(&ok);
    // The text must parse as a number in 0..SectionTotal-1 whose tab is visible; otherwise the
    // current tab stays as it is.
    if (ok && index >= 0 && index < SectionTotal && pages->isTabVisible(index))
        pages->setCurrentIndex(index);
}

} // namespace vk
