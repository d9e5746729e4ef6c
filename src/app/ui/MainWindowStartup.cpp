// Life of the main window: the start-up steps in their order, coming forward
// from the tray, the first appearance, minimising and the exit procedure.
#include "app/ui/MainWindow.h"

#include "app/ui/Section.h"
#include "app/ui/SectionTabBar.h"
#include "app/ui/TitleBar.h"
#include "platform/ProgramFolder.h"
#include "platform/ScreenInfo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TrayIcon.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/Schema.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

namespace vk {

// Each step does the window's own share first, then every plugged-in part
// hears it (StartupStep names them all).
void MainWindow::runStartup(const QStringList &arguments)
{
    step(StartupStep::ColourDepth);
    step(StartupStep::WeekdayFilter);
    step(StartupStep::MonthFilter);
    step(StartupStep::PrivateState);
    step(StartupStep::WorkFolderRedirect);
    step(StartupStep::OpenArchive);
    step(StartupStep::BuildSchema);
    step(StartupStep::ContactLayoutDefault);
    step(StartupStep::LoadSettings);
    step(StartupStep::PurgeExpired);
    step(StartupStep::GroupLists);
    step(StartupStep::UpgradeSettings);
    step(StartupStep::Lock);
    step(StartupStep::ReadAgenda);
    step(StartupStep::WindowSize);
    step(StartupStep::TodayCheck);
    step(StartupStep::EditorFont);
    step(StartupStep::ReadLists);
    step(StartupStep::WorkFolderLabel);
    step(StartupStep::AlarmCounters);
    step(StartupStep::Finish);
    Q_UNUSED(arguments);
    m_state.flags.StartupFinished = true;
}

void MainWindow::step(StartupStep s)
{
    switch (s) {
    case StartupStep::ColourDepth:
        if (screeninfo::colourDepth() <= 8) {
            m_tray->setVisible(false);
            m_timerRitorna.stop();
            const bool go = Messages::warningQuestion(QStringLiteral(
                "La corretta esecuzione di Velmora Organizer richiede che Windows sia settato a più di 256 colori. "
                "Con pochi colori l'interfaccia del programma potrebbe risultare incomprensibile o addirittura "
                "bloccarsi.\rCredi se sia il caso di continuare lo stesso?\rScegli \"Si\" per sfidare la sorte, "
                "oppure \"NO\" (consigliato) per parare la botta."), this);
            if (!go) {
                requestTerminate();
            } else {
                m_timerRitorna.start();
            }
        }
        if (!m_terminateRequested)
            m_tray->setVisible(TrayIcon::available());
        break;
    case StartupStep::PrivateState:
        m_state.programFolder = programfolder::path();
        m_tray->setPicture(4);
        m_state.setAgendaDate(QDate::currentDate());
        break;
    case StartupStep::OpenArchive:
        openArchiveForStartup();
        break;
    case StartupStep::LoadSettings:
        loadSettings();
        break;
    case StartupStep::UpgradeSettings: {
        m_state.setDialogScale(100 + 10 * int(m_state.settingInt(QStringLiteral("scala_index"), 0)));
        applyTabVisibility();
        applyStartTab();
        applyHideTips(m_state.settingFlag(QStringLiteral("hidetips"), false));
        break;
    }
    case StartupStep::Lock:
        if (!m_state.setting(QStringLiteral("psw")).isEmpty() && m_state.setting(QStringLiteral("blocco")) == QLatin1String("Y"))
            m_state.flags.ScreenLocked = true;
        break;
    case StartupStep::WindowSize:
        resize(int(m_state.settingInt(QStringLiteral("WinWidth"), MinWidth)),
               int(m_state.settingInt(QStringLiteral("WinHeight"), MinHeight)));
        formResize();
        if (m_state.setting(QStringLiteral("WinStato"), QStringLiteral("wsNormal")) != QLatin1String("wsNormal"))
            setWindowState(windowState() | Qt::WindowMaximized);
        break;
    case StartupStep::TodayCheck: {
        const QString first = m_state.arguments.value(0).toUpper();
        if ((first == QLatin1String("CONTROLLO") || first == QLatin1String("CONTROL")) && m_state.agendaRowCount == 0)
            requestTerminate();
        break;
    }
    default:
        break;
    }
    for (ShellPart *p : parts())
        p->startupStep(s);
}

// TEMPORARY: opens the archive in the default work folder until the
// archive opening of the store (work folder, redirection, creation and
// upgrade with its report) takes its place.
void MainWindow::openArchiveForStartup()
{
    m_state.workFolder = QDir(programfolder::writablePath()).filePath(QStringLiteral("myarcs"));
    QDir().mkpath(m_state.workFolder);
    auto db = std::make_unique<Database>();
    db->setFilePath(QDir(m_state.workFolder).filePath(QStringLiteral("vkarc.abs")));
    if (!db->fileExists())
        db->createFile();
    db->open();
    QStringList report;
    for (const schema::TableDef &t : schema::tables()) {
        if (db->tableExists(t.name))
            continue;
        Query q(*db);
        q.setSql(schema::createStatement(t));
        q.exec();
        report << schema::reportLine(t);
    }
    // Settings added by later versions, with their defaults.
    const QStringList have = db->columns(QStringLiteral("VLset63"));
    const QList<QPair<QString, QString>> added = {
        {QStringLiteral("scala_index"), QStringLiteral("INTEGER DEFAULT 0")},
        {QStringLiteral("hidetips"), QStringLiteral("INTEGER DEFAULT 0")},
        {QStringLiteral("theme_name"), QStringLiteral("TEXT DEFAULT 'default'")},
        {QStringLiteral("TabShotVisible"), QStringLiteral("INTEGER DEFAULT 1")},
        {QStringLiteral("TabYearVisible"), QStringLiteral("INTEGER DEFAULT 1")},
        {QStringLiteral("TabMonthVisible"), QStringLiteral("INTEGER DEFAULT 1")},
        {QStringLiteral("TabWeekVisible"), QStringLiteral("INTEGER DEFAULT 1")},
        {QStringLiteral("TabTodayVisible"), QStringLiteral("INTEGER DEFAULT 1")},
        {QStringLiteral("TabContactVisible"), QStringLiteral("INTEGER DEFAULT 1")},
        {QStringLiteral("TabNotesVisible"), QStringLiteral("INTEGER DEFAULT 1")},
        {QStringLiteral("TabToDoVisible"), QStringLiteral("INTEGER DEFAULT 1")},
    };
    for (const auto &[name, type] : added) {
        if (have.contains(name, Qt::CaseInsensitive))
            continue;
        Query alter(*db);
        alter.setSql(QStringLiteral("ALTER TABLE VLset63 ADD COLUMN %1 %2").arg(name, type));
        alter.exec();
    }
    Query count(*db);
    count.setSql(QStringLiteral("SELECT COUNT(*) AS n FROM VLset63"));
    count.open();
    if (count.integer(QStringLiteral("n")) == 0) {
        Query ins(*db);
        ins.setSql(QStringLiteral("INSERT INTO VLset63 (minimized, startab, WinWidth, WinHeight, WinStato) "
                                  "VALUES ('N', '4', 670, 592, 'wsNormal')"));
        ins.exec();
        const SectionColours std = SectionColours::standard();
        sectioncolours::save(*db, std);
    }
    m_state.creationReport = report.join(QLatin1Char('\n'));
    m_state.setDatabase(std::move(db));
}

void MainWindow::loadSettings()
{
    try {
        m_state.reopenSettings();
    } catch (const DbError &e) {
        Messages::error(QStringLiteral("Errore di tipo: DbError, Messaggio: %1").arg(e.message()), this);
        requestTerminate();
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
    const QString start = m_state.setting(QStringLiteral("startab"), QStringLiteral("4"));
    if (start == QLatin1String("-")) {
        m_pages->setCurrentIndex(SecToday);
        Query q(*m_state.database());
        q.add(QStringLiteral("UPDATE VLset63"));
        q.add(QStringLiteral("SET startab = :startab"));
        q.setText(QStringLiteral("startab"), QStringLiteral("4"));
        q.exec();
        m_state.reopenSettings();
        return;
    }
    bool ok = false;
    const int index = start.toInt(&ok);
    if (ok && index >= 0 && index < SectionTotal && m_pages->isTabVisible(index))
        m_pages->setCurrentIndex(index);
}

void MainWindow::timerRitornaTick()
{
    if (m_state.flags.AutoNoticeRunning)
        return; // tries again at the next tick
    const bool readable = m_state.database() && m_state.settings().isOpen() && !m_state.settings().isEmpty();
    // Without a notification area the window always shows, so that the
    // program is never left invisible.
    if ((readable && m_state.setting(QStringLiteral("minimized"), QStringLiteral("N")) == QLatin1String("N"))
        || !TrayIcon::available())
        trayIconClick();
    m_tray->setPicture(0);
    m_timerRitorna.stop();
}

void MainWindow::trayIconClick()
{
    if (m_state.flags.AutoNoticeRunning)
        return;
    raise();
    activateWindow();
    if (!m_titleBar->topButton()->isChecked() || m_state.flags.WindowMinimized)
        m_timerAppari.start();
}

void MainWindow::comeForwardRequest()
{
    if (m_state.flags.AutoNoticeRunning)
        return;
    const bool top = m_titleBar->topButton()->isChecked();
    if (!top && windowHandle()) {
        windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
        windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
    }
    raise();
    if (!top || m_state.flags.WindowMinimized)
        m_timerAppari.start();
}

void MainWindow::timerAppariTick()
{
    ShellFlags &f = m_state.flags;
    if (f.AutoNoticeRunning || !f.RestoreReady)
        return;
    f.WindowMinimized = false;
    if (m_tray->isAnimating()) {
        m_pages->setCurrentIndex(SecToday);
        m_tray->stopAnimation();
        m_tray->setPicture(0);
    }
    if (f.FirstShowPending)
        firstAppearance();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    pageControlMenuChange();
    activateWindow();
    m_timerAppari.stop();
    for (ShellPart *p : parts())
        p->cameForward();
    f.AdvanceNoticeOwed = false;
}

void MainWindow::firstAppearance()
{
    ShellFlags &f = m_state.flags;
    f.RestoreReady = false;
    if (width() < MinWidth || height() < MinHeight)
        resize(qMax(width(), MinWidth), qMax(height(), MinHeight));
    for (ShellPart *p : parts())
        p->firstAppearance();
    if (!m_state.creationReport.isEmpty())
        Messages::information(m_state.creationReport, this);
    m_state.creationReport.clear();
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->setTabText(i, QLatin1Char(' ') + m_pages->tabText(i).trimmed() + QLatin1Char(' '));
    f.FirstShowPending = false;
    f.RestoreReady = true;
    setMinimumSize(MinWidth, MinHeight);
    if (width() < MinWidth || height() < MinHeight)
        resize(qMax(width(), MinWidth), qMax(height(), MinHeight));
}

void MainWindow::minimizeToTray()
{
    emit minimizingToTray();
    if (TrayIcon::available()) {
        m_tray->setVisible(true);
        hide();
    } else {
        showMinimized();
    }
    m_state.flags.WindowMinimized = true;
}

void MainWindow::minimizeToBar()
{
    showMinimized();
    m_state.flags.WindowMinimized = true;
}

bool MainWindow::exitProcedure()
{
    m_trayExit->setEnabled(false);
    for (ShellPart *p : parts()) {
        if (!p->confirmExit()) {
            m_trayExit->setEnabled(true);
            return false;
        }
    }
    m_tray->setVisible(false);
    emit terminated();
    return true;
}

} // namespace vk
