#pragma once

#include "reminders/AlarmScheduler.h"
#include "reminders/ReminderHost.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vk {

class Clock;
class Regional;

// The reminder service of the main window: the clock in the title strip,
// the new day, the alarms at the start time, the day check and the advance
// notices. It owns the alarm list and the blinking of the message panel;
// everything it shows goes through the host.
class ReminderService {
public:
    using Flag = ReminderHost::Flag;

    // regional: how the texts show dates and times.
    ReminderService(const Clock &clock, const Regional &regional, ReminderLookup &lookup, ReminderHost &host);

    const Clock &clock() const { return m_clock; }

    // Start of the run: the clock's day is today.
    void startUp();
    QDate lastClockDay() const { return m_lastClockDay; }

    // Clock tick: title strip, new day, blinking of the message panel.
    void clockTick();
    // Writes the clock of the title strip (each tick; at once when am/pm changes).
    void drawClock();
    // Alarm tick: rings what is due since the previous tick.
    void alarmTick();
    // Applies "Allarme a tempo": on rebuilds the list and starts the alarm
    // clock. readNow false leaves the list to the first tick, which rings
    // whatever fell due since the clock started (the start-up does not wait
    // for the list).
    void applyTimeCheck(bool on, bool readNow = true);
    bool alarmClockRunning() const { return m_scheduler.isRunning(); }

    // Rebuilds today's alarm list (after every change of the appointments).
    // When the archive cannot be read the previous list stays and the next
    // alarm tick tries again; false then.
    bool rebuildAlarmList();
    const AlarmScheduler &scheduler() const { return m_scheduler; }

    // Start-up and day-change check.
    void runTodayCheck();
    void showTodaySummary();
    // late: the start minute was over when the alarm could ring.
    void showAlarmPopUp(const QString &startText, const QString &message, bool late = false);

    // Advance notices: automatic when AutoNoticeRunning is set on entry.
    void runAdvanceCheck();
    void updateAdvanceMarker();

    // Acknowledging: a click on the message panel or on a pop-up.
    void acknowledgePanel();
    void acknowledgePopup();
    bool alarmFlashing() const { return m_flashing; }
    QString alarmLine1() const { return m_line1; }
    QString alarmLine2() const { return m_line2; }

private:
    static constexpr int HousekeepingRetrySeconds = 60;
    bool checkNewDay();
    void retryHousekeeping();
    void raiseAlarm(const DueAlarm &alarm);
    bool lockOn() const { return m_host.reminderSettings().lockOn; }

    const Clock &m_clock;
    const Regional &m_regional;
    ReminderLookup &m_lookup;
    ReminderHost &m_host;
    AlarmScheduler m_scheduler;
    QDate m_lastClockDay;
    // A new day's housekeeping the busy archive refused, asked again then.
    QDateTime m_housekeepingRetryAt;
    bool m_flashing = false;
    QString m_line1;
    QString m_line2;
    bool m_inNewDay = false;
    bool m_inAlarmTick = false;
    bool m_rebuildPending = false;
    QDateTime m_listReadAt;
};

} // namespace vk
