#include "reminders/ReminderService.h"

#include "platform/Clock.h"
#include "reminders/ReminderTexts.h"
#include "store/DbError.h"

namespace vk {

namespace {
// Sets a flag for the length of a scope, also when an error leaves it.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};
} // namespace

ReminderService::ReminderService(const Clock &clock, const Regional &regional, ReminderLookup &lookup,
                                 ReminderHost &host)
    : m_clock(clock), m_regional(regional), m_lookup(lookup), m_host(host)
{
}

void ReminderService::startUp()
{
    m_lastClockDay = m_clock.today();
}

void ReminderService::drawClock()
{
    const ReminderSettings s = m_host.reminderSettings();
    m_host.setClockText(remindertext::clockText(m_regional, m_clock.now(), s.ampm, m_host.applicationActive()));
}

void ReminderService::clockTick()
{
    drawClock();
    try {
        retryHousekeeping();
        checkNewDay();
    } catch (const DbError &e) {
        // The archive is busy: the new day's check is lost, not its alarms
        // (their list is read again at the next alarm tick).
        qWarning("Promemoria: %s", qUtf8Printable(e.message()));
    }
    if (m_flashing) {
        m_host.setAlarmPanelText(m_host.alarmPanelText() != m_line1 ? m_line1 : m_line2);
    }
}

void ReminderService::retryHousekeeping()
{
    const QDateTime now = m_clock.now();
    if (!m_housekeepingRetryAt.isValid() || m_inNewDay || now < m_housekeepingRetryAt)
        return;
    m_housekeepingRetryAt = {};
    if (!m_host.newDayHousekeeping(now.date()))
        m_housekeepingRetryAt = now.addSecs(HousekeepingRetrySeconds);
}

bool ReminderService::checkNewDay()
{
    const QDate today = m_clock.today();
    if (m_inNewDay || !m_lastClockDay.isValid() || today == m_lastClockDay)
        return false;
    // Noticed once, whichever way the date moved (midnight, a sleep across
    // days, a clock set by hand).
    m_lastClockDay = today;
    const FlagScope busy(m_inNewDay);
    // The alarm list comes first: whatever fails after it, today rings.
    // (The purge only removes appointments of past days.)
    rebuildAlarmList();
    m_housekeepingRetryAt = {};
    if (!m_host.newDayHousekeeping(today))
        m_housekeepingRetryAt = m_clock.now().addSecs(HousekeepingRetrySeconds);
    m_host.showAgendaToday();
    runTodayCheck();
    return true;
}

void ReminderService::applyTimeCheck(bool on, bool readNow)
{
    if (!on) {
        m_scheduler.stop();
        return;
    }
    if (readNow)
        rebuildAlarmList();
    else
        m_rebuildPending = true;
    if (!m_scheduler.isRunning())
        m_scheduler.start(m_clock.now());
}

bool ReminderService::rebuildAlarmList()
{
    const QDate today = m_clock.today();
    try {
        m_scheduler.setList(today, m_lookup.alarmList(today));
    } catch (const DbError &) {
        // The archive is busy or unreadable now: the list read before keeps
        // ringing, and the next alarm tick tries again.
        m_rebuildPending = true;
        return false;
    }
    m_rebuildPending = false;
    m_listReadAt = m_clock.now();
    return true;
}

void ReminderService::alarmTick()
{
    if (m_inAlarmTick)
        return;   // a tick from a nested event loop: the next one catches up
    const FlagScope busy(m_inAlarmTick);
    try {
        checkNewDay();
    } catch (const DbError &) {
        // The new day's other work failed; the alarms below still ring.
    }
    // The list is read again at the first tick of every minute, so that a
    // change nobody announced still rings at its minute.
    const QDateTime now = m_clock.now();
    const bool newMinute = !m_listReadAt.isValid() || m_listReadAt.date() != now.date()
        || m_listReadAt.time().hour() != now.time().hour()
        || m_listReadAt.time().minute() != now.time().minute();
    // A list that could not be read holds the alarm clock where it was: the
    // minutes that pass meanwhile ring at the first tick that reads the list
    // again, late, and only what is still open then.
    if (m_scheduler.isRunning()
        && (m_rebuildPending || newMinute || m_scheduler.listDay() != now.date()) && !rebuildAlarmList())
        return;
    const DueAlarms due = m_scheduler.tick(now);
    for (const DueAlarm &alarm : due)
        raiseAlarm(alarm);
}

void ReminderService::raiseAlarm(const DueAlarm &alarm)
{
    const ReminderRow &row = alarm.row;
    const ReminderSettings s = m_host.reminderSettings();
    if (s.soundOn)
        m_host.playAlarmSound();
    m_host.showTodayTab();
    if (s.showWindow)
        m_host.requestRestore();
    // A late alarm says when it was due.
    m_line1 = alarm.late ? remindertext::lateAlarmLine1(row.orario) : remindertext::alarmLine1();
    m_flashing = true;
    m_line2 = remindertext::alarmLine2(row.id);
    m_host.showAlarmPanel(row.flag, row.id);
    m_host.setAlarmPanelText(m_line1);
    if (m_host.flag(Flag::WindowMinimized)) {
        m_host.startTrayAnimation();
        showAlarmPopUp(row.orario, m_line2, alarm.late);
    } else {
        m_host.comeForward();
    }
}

void ReminderService::showAlarmPopUp(const QString &startText, const QString &message, bool late)
{
    if (lockOn())
        return;
    m_host.showPopup(remindertext::alarmPopup(startText, message, late));
}

void ReminderService::runTodayCheck()
{
    const ReminderSettings s = m_host.reminderSettings();
    if (s.advanceOn && (s.startMinimized || !m_host.flag(Flag::AdvanceNoticeOwed))) {
        m_host.setFlag(Flag::AutoNoticeRunning, true);
        runAdvanceCheck();
        m_host.setFlag(Flag::AdvanceNoticeOwed, false);
    }
    if (m_host.controlArgument() && m_host.agendaRows().isEmpty()) {
        m_host.quitApplication();
        return;
    }
    if (!m_lookup.anyOpenToday(m_clock.today()))
        return;
    m_host.startTrayAnimation();
    showTodaySummary();
    if (s.soundOn)
        m_host.playAlarmSound();
    if (s.showWindow)
        m_host.requestRestore();
}

void ReminderService::showTodaySummary()
{
    const ReminderSettings s = m_host.reminderSettings();
    if (s.lockOn || s.showWindow || !s.startMinimized)
        return;
    const ReminderRows rows = m_host.agendaRows();
    if (rows.isEmpty())
        return;
    m_host.showPopup(remindertext::todaySummary(m_regional, rows, m_clock.today()));
}

void ReminderService::runAdvanceCheck()
{
    const ReminderSettings s = m_host.reminderSettings();
    const bool automatic = m_host.flag(Flag::AutoNoticeRunning);
    const int days = remindertext::clampAdvanceDays(s.advanceDays);
    const QDate today = m_clock.today();
    m_host.closeAllPopups();
    bool found = false;
    // The days ahead in one look, announced from the farthest.
    const QList<ReminderRows> ahead = m_lookup.anyFlaggedAhead()
                                          ? m_lookup.lookAheadDays(today.addDays(1), today.addDays(days))
                                          : QList<ReminderRows>();
    for (int k = int(ahead.size()); k >= 1; --k) {
        const QDate day = today.addDays(k);
        const ReminderRows &rows = ahead.at(k - 1);
        if (rows.isEmpty())
            continue;
        if (automatic && s.lockOn) {
            if (m_host.flag(Flag::ScreenLocked)) {
                m_host.setFlag(Flag::HiddenNoticePending, true);
                m_host.showPopup(remindertext::hiddenAdvanceNotice());
            }
            m_host.setFlag(Flag::AutoNoticeRunning, false);
            return;
        }
        found = true;
        m_host.showPopup(remindertext::advanceNotice(m_regional, k, day, rows));
    }
    if (!found && m_host.setupTabActive())
        m_host.showPopup(remindertext::nothingAhead(days));
    m_host.setFlag(Flag::AutoNoticeRunning, false);
}

void ReminderService::updateAdvanceMarker()
{
    const ReminderSettings s = m_host.reminderSettings();
    if (!s.advanceOn) {
        m_host.setAdvanceMarkerVisible(false);
        return;
    }
    const int days = remindertext::clampAdvanceDays(s.advanceDays);
    const QDate today = m_clock.today();
    if (!m_lookup.anyFlaggedAhead()) {
        m_host.setAdvanceMarkerVisible(false);
        return;
    }
    m_host.setAdvanceMarkerVisible(m_lookup.anyAhead(today.addDays(1), today.addDays(days)));
}

void ReminderService::acknowledgePanel()
{
    if (!m_flashing)
        return;
    m_flashing = false;
    m_host.clearAlarmPanel();
}

void ReminderService::acknowledgePopup()
{
    m_host.stopTrayAnimation();
    acknowledgePanel();
}

} // namespace vk
