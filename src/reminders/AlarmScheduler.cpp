#include "reminders/AlarmScheduler.h"

#include "agenda/TimeText.h"

namespace vk {

void AlarmScheduler::start(const QDateTime &now)
{
    // The window of the first tick covers the whole current second, so an
    // appointment starting in the second the clock was switched on rings.
    QDateTime second = now;
    second.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    m_previous = second.addMSecs(-1);
    m_running = true;
}

void AlarmScheduler::stop()
{
    m_running = false;
}

void AlarmScheduler::setList(const QDate &day, const ReminderRows &rows)
{
    m_day = day;
    m_rows = rows;
}

void AlarmScheduler::clearList()
{
    m_day = QDate();
    m_rows.clear();
}

QString AlarmScheduler::key(const QDate &day, const ReminderRow &row, const QTime &t)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(day.toString(Qt::ISODate))
        .arg(row.codimp)
        .arg(t.toString(QStringLiteral("HH:mm")), row.codimp == 0 ? row.id : QString());
}

void AlarmScheduler::forgetOldDays(const QDate &today)
{
    // Keep the days around today: a clock set back across midnight must
    // still know what rang yesterday.
    for (auto it = m_rung.begin(); it != m_rung.end();) {
        const QDate d = QDate::fromString(it->left(10), Qt::ISODate);
        if (!d.isValid() || qAbs(d.daysTo(today)) > 2)
            it = m_rung.erase(it);
        else
            ++it;
    }
}

DueAlarms AlarmScheduler::tick(const QDateTime &now)
{
    DueAlarms due;
    if (!m_running || !hasList())
        return due;
    const QDateTime previous = m_previous;
    m_previous = now;
    if (now <= previous)
        return due;   // the clock stood still or was set back
    if (m_rung.size() > 4096)
        forgetOldDays(now.date());
    for (const ReminderRow &row : std::as_const(m_rows)) {
        const std::optional<QTime> start = timetext::parse(row.orario);
        if (!start)
            continue;
        const QTime minute(start->hour(), start->minute());
        QDateTime at = now;
        at.setDate(m_day);
        at.setTime(minute);
        // Only today's alarms: the list of a day gone by rings no more.
        if (m_day != now.date() || at <= previous || at > now)
            continue;
        const QString k = key(m_day, row, minute);
        if (m_rung.contains(k))
            continue;
        m_rung.insert(k);
        due.append({row, at.msecsTo(now) >= 60 * 1000});
    }
    return due;
}

} // namespace vk
