#include "reminders/ReminderService.h"

#include "platform/Clock.h"
#include "reminders/ReminderTexts.h"

namespace vk {

ReminderService::ReminderService(const Clock &clock, ReminderLookup &lookup, ReminderHost &host)
    : m_clock(clock), m_lookup(lookup), m_host(host)
{
}

void ReminderService::startUp()
{
    m_lastClockDay = m_clock.today();
}

void ReminderService::clockTick()
{
    const ReminderSettings s = m_host.reminderSettings();
    m_host.setClockText(remindertext::clockText(m_clock.now(), s.ampm, m_host.applicationActive()));
    checkNewDay();
    if (m_flashing) {
        m_host.setAlarmPanelText(m_host.alarmPanelText() != m_line1 ? m_line1 : m_line2);
    }
}

bool ReminderService::checkNewDay()
{
    const QDate today = m_clock.today();
    if (m_inNewDay || !m_lastClockDay.isValid() || today == m_lastClockDay)
        return false;
    // Noticed once, whichever way the date moved (midnight, a sleep across
    // days, a clock set by hand).
    m_lastClockDay = today;
    m_inNewDay = true;
    m_host.newDayHousekeeping(today);
    rebuildAlarmList();
    m_host.showAgendaToday();
    runTodayCheck();
    m_inNewDay = false;
    return true;
}

void ReminderService::applyTimeCheck(bool on)
{
    if (!on) {
        m_scheduler.stop();
        return;
    }
    rebuildAlarmList();
    if (!m_scheduler.isRunning())
        m_scheduler.start(m_clock.now());
}

void ReminderService::rebuildAlarmList()
{
    const QDate today = m_clock.today();
    m_scheduler.setList(today, m_lookup.alarmList(today));
}

void ReminderService::alarmTick()
{
    if (m_inAlarmTick)
        return;   // a tick from a nested event loop: the next one catches up
    m_inAlarmTick = true;
    checkNewDay();
    if (m_scheduler.hasList() && m_scheduler.listDay() != m_clock.today())
        rebuildAlarmList();
    const ReminderRows due = m_scheduler.tick(m_clock.now());
    for (const ReminderRow &row : due)
        raiseAlarm(row);
    m_inAlarmTick = false;
}

void ReminderService::raiseAlarm(const ReminderRow &row)
{
    const ReminderSettings s = m_host.reminderSettings();
    if (s.soundOn)
        m_host.playAlarmSound();
    m_host.showTodayTab();
    if (s.showWindow)
        m_host.requestRestore();
    m_line1 = remindertext::alarmLine1();
    m_flashing = true;
    m_line2 = remindertext::alarmLine2(row.id);
    m_host.showAlarmPanel(row.flag);
    m_host.setAlarmPanelText(m_line1);
    if (m_host.flag(Flag::WindowMinimized)) {
        m_host.startTrayAnimation();
        showAlarmPopUp(row.orario, m_line2);
    } else {
        m_host.comeForward();
    }
}

void ReminderService::showAlarmPopUp(const QString &startText, const QString &message)
{
    if (lockOn())
        return;
    m_host.showPopup(remindertext::alarmPopup(startText, message));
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
    if (m_lookup.openToday(m_clock.today()).isEmpty())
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
    m_host.showPopup(remindertext::todaySummary(rows, m_clock.today()));
}

void ReminderService::runAdvanceCheck()
{
    const ReminderSettings s = m_host.reminderSettings();
    const bool automatic = m_host.flag(Flag::AutoNoticeRunning);
    const int days = remindertext::clampAdvanceDays(s.advanceDays);
    const QDate today = m_clock.today();
    m_host.closeAllPopups();
    bool found = false;
    for (int k = days; k >= 1; --k) {
        const QDate day = today.addDays(k);
        const ReminderRows rows = m_lookup.lookAhead(day);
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
        m_host.showPopup(remindertext::advanceNotice(k, day, rows));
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
    for (int k = days; k >= 1; --k) {
        if (!m_lookup.lookAhead(today.addDays(k)).isEmpty()) {
            m_host.setAdvanceMarkerVisible(true);
            return;
        }
    }
    m_host.setAdvanceMarkerVisible(false);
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
