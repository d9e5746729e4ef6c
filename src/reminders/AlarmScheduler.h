#pragma once

#include "reminders/ReminderRow.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

namespace vk {

// An appointment that rings at a tick; late when the tick came after its
// start minute was over (the program could not tick: a freeze, a suspended
// machine, a clock set forward).
struct DueAlarm {
    ReminderRow row;
    bool late = false;
};
using DueAlarms = QVector<DueAlarm>;

// Decides which appointments of today's alarm list ring at a tick.
//
// Each tick rings every appointment of today whose start minute lies after
// the previous tick and at or before this one, however late the tick is:
// an alarm whose start passed while the program could not tick still rings
// once at the next tick (the caller reads the list again first, so what was
// done, suspended or deleted meanwhile stays silent). A new day's list rings
// from midnight on; the minutes before the alarm clock was switched on do
// not ring. Every appointment that rang is remembered with its day and start
// time, so a clock set back by hand does not ring it a second time, while an
// appointment moved to a later minute rings again at its new time.
class AlarmScheduler {
public:
    // Opens the window of the first tick at the start of the current second.
    void start(const QDateTime &now);
    void stop();
    bool isRunning() const { return m_running; }

    // The alarm list of one day; the previous tick stays where it was.
    void setList(const QDate &day, const ReminderRows &rows);
    void clearList();
    bool hasList() const { return m_day.isValid(); }
    QDate listDay() const { return m_day; }
    const ReminderRows &rows() const { return m_rows; }

    // The rows to ring now, in list order.
    DueAlarms tick(const QDateTime &now);

private:
    static QString key(const QDate &day, const ReminderRow &row, const QTime &t);
    void forgetOldDays(const QDate &today);

    bool m_running = false;
    QDate m_day;
    ReminderRows m_rows;
    QDateTime m_previous;
    QSet<QString> m_rung;
};

} // namespace vk
