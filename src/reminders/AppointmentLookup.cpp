#include "reminders/AppointmentLookup.h"

#include "agenda/DayFilter.h"
#include "store/Query.h"
#include "store/RowView.h"

#include <algorithm>

namespace vk {

namespace {
ReminderRows run(Database &db, const DayFilter &filter, const QDate &day)
{
    Query q(db);
    filter.prepare(q, day);
    return reminderRowsOf(q);
}
} // namespace

ReminderRows AppointmentLookup::alarmList(const QDate &day)
{
    return run(m_db, DayFilter::alarms(), day);
}

ReminderRows AppointmentLookup::openToday(const QDate &day)
{
    return run(m_db, DayFilter::startupCheck(), day);
}

bool AppointmentLookup::anyOpenToday(const QDate &day)
{
    Query q(m_db);
    DayFilter::startupCheck().prepareDays(q, day, 1, QStringLiteral("codimp"), DayFilter::DayOrder::None);
    q.add(QStringLiteral("LIMIT 1"));
    q.open();
    return !q.isEmpty();
}

ReminderRows AppointmentLookup::lookAhead(const QDate &day)
{
    return run(m_db, DayFilter::lookAhead(), day);
}

QList<ReminderRows> AppointmentLookup::lookAheadDays(const QDate &first, const QDate &last)
{
    if (last < first)
        return {};
    // Every day in one statement, unordered; each day's list is sorted here
    // as the statement of one day orders it.
    const int count = int(first.daysTo(last)) + 1;
    QList<ReminderRows> days(count);
    Query q(m_db);
    DayFilter::lookAhead().prepareDays(q, first, count, QStringLiteral("codimp, orario, orario2, id, flag, flagfatto"),
                                       DayFilter::DayOrder::None);
    AppointmentRowReader reader;
    q.scan([&](const RowView &row) { days[first.daysTo(row.date(0))].append(reader.read(row)); });
    for (ReminderRows &rows : days)
        std::sort(rows.begin(), rows.end(), [](const ReminderRow &a, const ReminderRow &b) {
            return DayFilter::listsBefore({a.orario, a.orario2, a.id, a.codimp}, {b.orario, b.orario2, b.id, b.codimp});
        });
    return days;
}

bool AppointmentLookup::anyAhead(const QDate &first, const QDate &last)
{
    if (last < first)
        return false;
    Query q(m_db);
    DayFilter::lookAhead().prepareDays(q, first, int(first.daysTo(last)) + 1, QStringLiteral("codimp"),
                                           DayFilter::DayOrder::None);
    q.add(QStringLiteral("LIMIT 1"));
    q.open();
    return !q.isEmpty();
}

bool AppointmentLookup::anyFlaggedAhead()
{
    Query q(m_db);
    q.add(QStringLiteral("SELECT 1 FROM VLarc66"))
        .add(QStringLiteral("WHERE anticipa = 'Y' AND (sospeso <> 'Y' OR sospeso IS NULL)"))
        .add(QStringLiteral("LIMIT 1"));
    q.open();
    return !q.isEmpty();
}

} // namespace vk
