/*
 * Ties the reminder service to the shell. ReminderPart owns the ReminderService and acts as its
 * host, answering flag, setting and display calls from the shell, the application state, the day
 * agenda and its own widgets. Three one-second timers drive the service's clock tick, its alarm
 * tick and the blinking of the time caption during the exit question. Option clicks are written to
 * the settings store; the shell then reloads settings, and settingsLoaded rebuilds m_settings and
 * starts or stops the alarm timer. Appointment data comes through StateLookup, which answers empty
 * while no archive is open.
 */
#include "reminders/ui/ReminderPart.h"

#include "platform/DesktopLinks.h"
#include "agenda/AgendaRequests.h"
#include "agenda/DayFilter.h"
#include "agenda/DoneTracking.h"
#include "agenda/gui/DayAgendaView.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"
#include "store/DbError.h"
#include "reminders/AlarmSoundChoice.h"
#include "reminders/AppointmentLookup.h"
#include "reminders/ReminderRequests.h"
#include "reminders/ReminderTexts.h"
#include "store/Database.h"
#include "reminders/ui/AlarmMessagePanel.h"
#include "reminders/ui/AlarmSoundPlayer.h"
#include "reminders/ui/ReminderOptions.h"
#include "reminders/ui/SlidePopup.h"
#include "store/Query.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

namespace vk {

// The archive of the main window, once it is open.
class ReminderPart::StateLookup : public ReminderLookup {
public:
    // The state is held by reference, so each question looks up the database afresh and uses an
    // archive opened later.
    explicit StateLookup(AppState &state) : m_state(state) {}
    ReminderRows alarmList(const QDate &day) override { return ask(&AppointmentLookup::alarmList, day); }
    ReminderRows openToday(const QDate &day) override { return ask(&AppointmentLookup::openToday, day); }
    ReminderRows lookAhead(const QDate &day) override { return ask(&AppointmentLookup::lookAhead, day); }
    bool anyOpenToday(const QDate &day) override { return ask(&AppointmentLookup::anyOpenToday, day); }
    QList<ReminderRows> lookAheadDays(const QDate &first, const QDate &last) override
    {
        return ask(&AppointmentLookup::lookAheadDays, first, last);
    }
    bool anyAhead(const QDate &first, const QDate &last) override
    {
        return ask(&AppointmentLookup::anyAhead, first, last);
    }
    // Called directly because ask only passes one or two dates to a question.
    bool anyFlaggedAhead() override
    {
        // Without an archive nothing is announced.
        return m_state.database() && m_state.database()->isOpen() && AppointmentLookup(*m_state.database()).anyFlaggedAhead();
    }

private:
    // An engine error is no answer: it reaches the caller, which keeps what
    // it had (the alarm list is read again at the next tick) or reports it.
    template <typename Answer, typename... Days>
    Answer ask(Answer (AppointmentLookup::*question)(Days...), const QDate &day, const QDate &last = {})
    {
        // With no open archive the answer is default-constructed: empty rows, an empty list or
        // false.
        if (!m_state.database() || !m_state.database()->isOpen())
            return {};
        // A new AppointmentLookup is made for each question.
        AppointmentLookup lookup(*m_state.database());
        // The question's parameter count picks the call. Questions that take one date ignore last.
        if constexpr (sizeof...(Days) == 1)
            return (lookup.*question)(day);
        else
            return (lookup.*question)(day, last);
    }
    AppState &m_state;
};

namespace {
// "W", "M" and "Y" choose their section colours. Any other kind, including an empty one, gets the
// one-shot colour.
ColourSlot colourOfKind(const QString &kind)
{
    if (kind == QLatin1String("W"))
        return ColourSlot::Weekly;
    if (kind == QLatin1String("M"))
        return ColourSlot::Monthly;
    if (kind == QLatin1String("Y"))
        return ColourSlot::Yearly;
    return ColourSlot::OneShot;
}
} // namespace

// An injected clock replaces the state's clock, and every date and tick of the service follows it.
ReminderPart::ReminderPart(Shell &shell, const Clock *clock)
    : QObject(shell.dialogParent())
    , m_shell(shell)
    , m_clock(clock ? *clock : shell.state().clock())
    , m_lookup(std::make_unique<StateLookup>(shell.state()))
{
    setObjectName(QStringLiteral("Reminders"));
    // Created in the body because it needs the finished lookup and this part as its host.
    m_service = std::make_unique<ReminderService>(m_clock, m_shell.state().regional(), *m_lookup, *this);
    m_popups = new SlidePopup(shell.dialogParent(), this);
    m_sound = new AlarmSoundPlayer(this);
    connect(m_popups, &SlidePopup::clicked, this, [this] { m_service->acknowledgePopup(); });

    m_timerOrologio.setObjectName(QStringLiteral("TimerOrologio"));
    m_timerOrologio.setInterval(1000);
    // The alarm timer is connected here but started only in settingsLoaded, and only when "Allarme
    // a tempo" is on.
    connect(&m_timerOrologio, &QTimer::timeout, this, [this] { m_service->clockTick(); });
    m_timerControllo.setObjectName(QStringLiteral("TimerContolloOrario"));
    m_timerControllo.setInterval(1000);
    connect(&m_timerControllo, &QTimer::timeout, this, [this] { m_service->alarmTick(); });
    m_timerFlash.setObjectName(QStringLiteral("TimerFlashTempo"));
    m_timerFlash.setInterval(1000);
    connect(&m_timerFlash, &QTimer::timeout, this, [this] {
        if (m_options)
            m_options->setTimeLabelRed(!m_options->timeLabelRed());
    });

    // The options and the panel are built, and the agenda requests served, before startUp, so the
    // service's first host calls find them. The clock starts last.
    buildOptions();
    // Without a day agenda the panel gets no label and only keeps text.
    m_panel = new AlarmMessagePanel(agenda() ? agenda()->messagePanel() : nullptr, this);
    connect(m_panel, &AlarmMessagePanel::clicked, this, [this] { m_service->acknowledgePanel(); });
    connectAgenda();
    m_service->startUp();
    m_timerOrologio.start();
}

ReminderPart::~ReminderPart() = default;

AppState &ReminderPart::state() const
{
    return m_shell.state();
}

DayAgendaView *ReminderPart::agenda() const
{
    return m_shell.find<DayAgendaView>();
}

void ReminderPart::buildOptions()
{
    QGroupBox *alarms = m_shell.addOptionsBox(QStringLiteral("Allarmi"), QStringLiteral("GroupBox_Allarmi"), false);
    // The advance notices sit in the special menu's "Anticipazioni".
    QGroupBox *advance = m_shell.specialGroup(QStringLiteral("GroupBox_Anticipazioni"));
    // If either box is missing, m_options and m_alarmBox stay null; later uses check m_options,
    // and setupTabActive and the exit question pass m_alarmBox on as it is.
    if (!alarms || !advance)
        return;
    m_alarmBox = alarms;
    m_options = new ReminderOptions(alarms, advance, this);
    connect(m_options, &ReminderOptions::timeCheckClicked, this, &ReminderPart::timeCheckClicked);
    connect(m_options, &ReminderOptions::showWindowClicked, this, &ReminderPart::showWindowClicked);
    connect(m_options, &ReminderOptions::soundOnClicked, this, &ReminderPart::soundOnClicked);
    connect(m_options, &ReminderOptions::ampmClicked, this, &ReminderPart::ampmClicked);
    // "Orologio Am/Pm" belongs to the special menu's "Personalizzazioni".
    // The group is a form: the box takes a whole row, as "No suggerimenti".
    if (QGroupBox *personal = m_shell.specialGroup(QStringLiteral("GroupBox_Personalizzazioni"))) {
        // Moves the am/pm check out of the alarm grid. A single-widget addRow spans the whole form
        // row, and other layouts get addWidget. With no layout, the check stays in the alarm box.
        if (auto *form = qobject_cast<QFormLayout *>(personal->layout()))
            form->addRow(m_options->ampm());
        else if (personal->layout())
            personal->layout()->addWidget(m_options->ampm());
    }
    connect(m_options, &ReminderOptions::changeSoundClicked, this, &ReminderPart::changeSoundClicked);
    connect(m_options, &ReminderOptions::testSoundClicked, this, &ReminderPart::testSoundClicked);
    connect(m_options, &ReminderOptions::desktopSoundClicked, this, &ReminderPart::desktopSoundClicked);
    connect(m_options, &ReminderOptions::advanceOnClicked, this, &ReminderPart::advanceOnClicked);
    connect(m_options, &ReminderOptions::advanceDaysChanged, this, &ReminderPart::advanceDaysChanged);
    connect(m_options, &ReminderOptions::advanceCheckClicked, this, &ReminderPart::runAdvanceCheckFromButton);
}

void ReminderPart::connectAgenda()
{
    m_shell.serve<RebuildAlarmList>(this, -1, [this](const RebuildAlarmList &r) {
        // A request limited to a running clock does nothing while "Allarme a tempo" is off.
        if (!r.onlyWhenClockOn || m_settings.timeCheck)
            m_service->rebuildAlarmList();
        return true;
    });
    m_shell.serve<RunAdvanceCheck>(this, -1, [this](const RunAdvanceCheck &) {
        runAdvanceCheckFromButton();
        return true;
    });
    m_shell.serve<ShowHeldBackNotices>(this, -1, [this](const ShowHeldBackNotices &) {
        // The flag is cleared first, and the check then runs through the same RunAdvanceCheck
        // request this part serves.
        if (m_hiddenNoticePending) {
            m_hiddenNoticePending = false;
            m_shell.request(RunAdvanceCheck{});
        }
        return true;
    });
    m_shell.serve<AgendaRefreshed>(this, -1, [this](const AgendaRefreshed &) {
        guarded(m_shell.dialogParent(), [this] { m_service->updateAdvanceMarker(); });
        return true;
    });
    // An appointment list was read again: the alarm list follows it.
    connect(&state(), &AppState::agendaStaleChanged, this, [this](bool stale) {
        // Only a list marked stale counts, only with the time check on, and only once startup has
        // finished.
        if (stale && m_settings.timeCheck && state().flags.startupFinished)
            m_service->rebuildAlarmList();
    });
}

// ---- options ---------------------------------------------------------------

bool ReminderPart::storeSoundCode()
{
    // soundOn and showWindow share one stored code, so a click on either box writes both values
    // from m_settings.
    const QString code = Settings::soundCode(m_settings.soundOn, m_settings.showWindow);
    return store([&code](SettingsStore &s) { s.set(&Settings::soundon, code); });
}

bool ReminderPart::store(const std::function<void(SettingsStore &)> &write)
{
    // The result is guarded's, and the callers reload the shell's settings only when it is true.
    return guarded(m_shell.dialogParent(), [&] {
        SettingsStore store = state().settingsStore();
        write(store);
    });
}

void ReminderPart::timeCheckClicked(bool on)
{
    m_settings.timeCheck = on;
    if (store([on](SettingsStore &s) { s.set(&Settings::timecheck, on); }))
        m_shell.reloadSettings();
}

void ReminderPart::showWindowClicked(bool on)
{
    // m_settings is set first because storeSoundCode reads the box values from it.
    m_settings.showWindow = on;
    if (storeSoundCode())
        m_shell.reloadSettings();
}

void ReminderPart::soundOnClicked(bool on)
{
    m_settings.soundOn = on;
    if (storeSoundCode())
        m_shell.reloadSettings();
}

void ReminderPart::ampmClicked(bool on)
{
    if (!store([on](SettingsStore &s) { s.set(&Settings::ampm, on); }))
        return;
    m_shell.reloadSettings();
    // The clock is redrawn at once rather than at the next tick.
    m_service->drawClock(); // the clock switches at once
}

void ReminderPart::changeSoundClicked()
{
    const QString current = state().settings().wavesound;
    const QString folder = AlarmSoundChoice::dialogFolder(
        current, programfolder::path(), desktoplinks::desktopOrHome());
    const QString chosen = Choosers::openFile(QStringLiteral("Apri allarme"), folder,
                                              QStringLiteral("File audio (*.wav)"), m_shell.dialogParent());
    if (chosen.isEmpty())
        return;
    // The chosen path is stored with native separators.
    if (!store([&chosen](SettingsStore &s) { s.set(&Settings::wavesound, QDir::toNativeSeparators(chosen)); }))
        return;
    m_shell.reloadSettings();
    refreshSoundLabel();
}

void ReminderPart::desktopSoundClicked()
{
    if (!Messages::question(
            QStringLiteral("Vuoi impostare come allarme lo stesso suono di sistema per la posta in arrivo?"),
            m_shell.dialogParent()))
        return;
    // Stores the mail-beep choice instead of a file path.
    if (!store([](SettingsStore &s) { s.set(&Settings::wavesound, AlarmSoundChoice::mailBeep()); }))
        return;
    m_shell.reloadSettings();
    refreshSoundLabel();
}

void ReminderPart::testSoundClicked()
{
    // The label is refreshed before playing, so it names the sound about to be heard.
    refreshSoundLabel();
    playAlarmSound();
}

void ReminderPart::refreshSoundLabel()
{
    if (m_options)
        m_options->showSound(AlarmSoundChoice(state().settings().wavesound, programfolder::path()));
}

void ReminderPart::advanceOnClicked(bool on)
{
    m_settings.advanceOn = on;
    // The state's settings are read again inside the same store call, and the marker is updated
    // only if that call succeeded.
    if (!store([this, on](SettingsStore &s) {
            s.set(&Settings::futuroFlag, on);
            state().readSettings();
        }))
        return;
    guarded(m_shell.dialogParent(), [this] { m_service->updateAdvanceMarker(); });
}

void ReminderPart::advanceDaysChanged(int days)
{
    store([this, days](SettingsStore &s) {
        // m_settings takes the value that writeFutureDays returns. Unlike the other handlers, this
        // one does not call reloadSettings.
        m_settings.advanceDays = s.writeFutureDays(days);
        state().readSettings();
    });
}

void ReminderPart::runAdvanceCheckFromButton()
{
    guarded(m_shell.dialogParent(), [this] { m_service->runAdvanceCheck(); });
}

// ---- shell hooks -------------------------------------------------------------

void ReminderPart::settingsLoaded()
{
    const Settings &s = state().settings();
    // Starts from a copy of the current values, so fields not set below keep their previous value.
    ReminderSettings r = m_settings;
    r.timeCheck = s.timecheck;
    // An unknown sound code leaves both boxes as they are.
    bool sound = r.soundOn, visual = r.showWindow;
    // soundBoxes returns false for an unknown code, and then both boxes keep their values.
    if (s.soundBoxes(sound, visual)) {
        r.soundOn = sound;
        r.showWindow = visual;
    }
    r.startMinimized = s.minimized;
    r.ampm = s.ampm;
    r.advanceOn = s.futuroFlag;
    r.advanceDays = remindertext::clampAdvanceDays(s.futuroDays);
    m_settings = r;
    // show() emits no click signals, so loading does not write the values back.
    if (m_options)
        m_options->show(r);
    // Applying "Allarme a tempo": the alarm list and the alarm clock.
    m_service->applyTimeCheck(r.timeCheck, m_windowShown);
    if (r.timeCheck)
        m_timerControllo.start();
    else
        m_timerControllo.stop();
}

void ReminderPart::startupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::TodayCheck:
        // Skipped when termination was requested during startup.
        if (!m_shell.terminateRequested())
            guarded(m_shell.dialogParent(), [this] { m_service->runTodayCheck(); });
        break;
    case StartupStep::AlarmCounters:
        refreshSoundLabel();
        break;
    default:
        break;
    }
}

void ReminderPart::windowShown()
{
    // Remembered for later calls of applyTimeCheck from settingsLoaded.
    m_windowShown = true;
    if (m_settings.timeCheck)
        m_service->rebuildAlarmList();
}

void ReminderPart::cameForward()
{
    // An owed notice runs only with advance notices on. The debt is cleared in any case, so
    // switching notices on later does not replay it.
    if (m_settings.advanceOn && m_advanceNoticeOwed) {
        // Set before the check, so flag(AutoNoticeRunning) reports true to the service while it
        // runs.
        m_autoNoticeRunning = true;
        guarded(m_shell.dialogParent(), [this] { m_service->runAdvanceCheck(); });
    }
    m_advanceNoticeOwed = false;
}

bool ReminderPart::confirmExit()
{
    // Read-only mode has no agenda toolbar to switch the alarm off with: no
    // question there.
    if (!m_settings.timeCheck || m_shell.readOnly())
        return true;
    // The alarm's options come forward while the question is asked.
    m_shell.bringForward(m_alarmBox);
    // The caption blinks red once a second while the question is open.
    m_timerFlash.start();
    const bool yes = Messages::question(
        QStringLiteral(" Hey! Se mi termini non potrò avvertirti in orario!\r Sei sicuro di farcela da solo?"),
        m_shell.dialogParent());
    m_timerFlash.stop();
    // The timer may stop on a red phase, so the caption is reset explicitly.
    if (m_options)
        m_options->setTimeLabelRed(false);
    return yes;
}

// ---- host --------------------------------------------------------------------

bool ReminderPart::flag(Flag f) const
{
    // Some flags live in this part and others in the ShellFlags of the shared state. Writes
    // through setFlag go to the same place.
    const ShellFlags &s = state().flags;
    switch (f) {
    case Flag::AutoNoticeRunning: return m_autoNoticeRunning;
    case Flag::WindowMinimized: return s.windowMinimized;
    case Flag::AdvanceNoticeOwed: return m_advanceNoticeOwed;
    case Flag::HiddenNoticePending: return m_hiddenNoticePending;
    case Flag::ScreenLocked: return s.screenLocked;
    case Flag::StartupFinished: return s.startupFinished;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

void ReminderPart::setFlag(Flag f, bool on)
{
    ShellFlags &s = state().flags;
    switch (f) {
    case Flag::AutoNoticeRunning: m_autoNoticeRunning = on; break;
    case Flag::WindowMinimized: s.windowMinimized = on; break;
    case Flag::AdvanceNoticeOwed: m_advanceNoticeOwed = on; break;
    case Flag::HiddenNoticePending: m_hiddenNoticePending = on; break;
    case Flag::ScreenLocked: s.screenLocked = on; break;
    case Flag::StartupFinished: s.startupFinished = on; break;
    }
}

ReminderSettings ReminderPart::reminderSettings() const
{
    ReminderSettings r = m_settings;
    // The lock may be switched at any time: read it where it is kept.
    const Settings &s = state().settings();
    // The lock counts only when a password is set and blocco is on; an empty password means no
    // lock.
    r.lockOn = !s.psw.isEmpty() && s.blocco;
    r.startMinimized = s.minimized;
    return r;
}

bool ReminderPart::applicationActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void ReminderPart::setClockText(const QString &text)
{
    // The centred caption of the title strip (panel_credit).
    m_shell.setCaption(text);
}

bool ReminderPart::newDayHousekeeping(const QDate &today)
{
    if (state().database() && state().database()->isOpen()) {
        try {
            // Removes one-shot appointments that are over as of today.
            DoneTracking::purgeExpiredOneShots(*state().database(), today);
        } catch (const DbError &e) {
            // Another program holds the archive (a write from the command
            // line): no message at midnight, the service asks again.
            if (e.busy())
                return false;
            // The error is shown, and the announce below still runs.
            Messages::error(e.message(), m_shell.dialogParent());
        }
    }
    // The one-shot list is read again by its section.
    m_shell.announce(AppointmentDeleted{0, QLatin1Char('O')});
    return true;
}

// The day agenda follows the agenda date and runs its date change steps,
// as the "Oggi" button would.
void ReminderPart::showAgendaToday()
{
    state().setAgendaDate(m_clock.today());
}

ReminderRows ReminderPart::agendaRows()
{
    // With no open archive the agenda is empty.
    if (!state().database() || !state().database()->isOpen())
        return {};
    const DayAgendaView *view = agenda();
    ReminderRows rows;
    guarded(m_shell.dialogParent(), [&] {
        Query q(*state().database());
        // The day check runs while the agenda shows today.
        DayFilter::agenda(view && view->showsSuspended()).prepare(q, m_clock.today());
        // rows is filled only if the query ran through; otherwise it stays empty.
        rows = reminderRowsOf(q);
    });
    return rows;
}

bool ReminderPart::controlArgument() const
{
    // The first argument is compared in upper case, so "controllo" also matches. No argument gives
    // an empty string and false.
    const QString first = state().arguments.value(0).toUpper();
    return first == QLatin1String("CONTROLLO") || first == QLatin1String("CONTROL");
}

void ReminderPart::quitApplication()
{
    m_shell.terminateNow();
}

void ReminderPart::playAlarmSound()
{
    m_sound->play(state().settings().wavesound);
}

void ReminderPart::showTodayTab()
{
    m_shell.showView<DayAgendaView>();
}

void ReminderPart::requestRestore()
{
    m_shell.restoreFromTray();
}

void ReminderPart::comeForward()
{
    m_shell.comeForward();
}

void ReminderPart::startTrayAnimation()
{
    m_shell.setTrayAnimation(true);
}

void ReminderPart::stopTrayAnimation()
{
    m_shell.setTrayAnimation(false);
}

QWidget *ReminderPart::advanceMarker() const
{
    DayAgendaView *view = agenda();
    QAbstractButton *marker = view ? view->advanceMarker() : nullptr;
    // Connected on the first lookup and only once, though this method is called at every marker
    // update.
    if (marker && !m_markerConnected) {
        connect(marker, &QAbstractButton::clicked, this, &ReminderPart::runAdvanceCheckFromButton);
        m_markerConnected = true;
    }
    return marker;
}

void ReminderPart::showAlarmPanel(const QString &kind, const QString &description)
{
    // The font of the day agenda's column titles.
    const DayAgendaView *view = agenda();
    // Without a day agenda the state's tab font colour is used.
    const QColor font = view ? view->columnTitleColour() : state().tabFontColor;
    // The background is the section colour of the appointment's kind.
    m_panel->showAlarm(state().sectionColor(colourOfKind(kind)), font, description);
}

QString ReminderPart::alarmPanelText() const
{
    return m_panel->text();
}

void ReminderPart::setAlarmPanelText(const QString &text)
{
    m_panel->setText(text);
}

void ReminderPart::clearAlarmPanel()
{
    m_panel->rest();
}

void ReminderPart::showPopup(const PopupSpec &popup)
{
    m_popups->show(popup);
}

void ReminderPart::closeAllPopups()
{
    m_popups->closeAll();
}

bool ReminderPart::setupTabActive() const
{
    return m_shell.inFront(m_alarmBox);
}

void ReminderPart::setAdvanceMarkerVisible(bool visible)
{
    QWidget *marker = advanceMarker();
    if (!marker)
        return;
    // The hint is rebuilt each time, so it always names the current day count.
    marker->setToolTip(remindertext::advanceMarkerHint(m_settings.advanceDays));
    marker->setVisible(visible);
}

} // namespace vk
