#pragma once

#include "reminders/ReminderRow.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

namespace vk {

// Decides which appointments of today's alarm list ring at a tick.
//
// Each tick rings every appointment whose start minute lies after the
// previous tick and at or before this one, as long as it began less than a
// minute ago. A tick that comes late (a busy machine, a timer that drifted)
// therefore still rings, and rings once. Every appointment that rang is
// remembered with its day and start time, so a clock set back by hand does
// not ring it a second time, while an appointment moved to a later minute
// rings again at its new time.
class AlarmScheduler {
public:
    static constexpr qint64 MaxLatenessMs = 60 * 1000;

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
    ReminderRows tick(const QDateTime &now);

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
