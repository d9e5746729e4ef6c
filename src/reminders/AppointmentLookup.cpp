#include "reminders/AppointmentLookup.h"

#include "agenda/DayFilter.h"
#include "store/Query.h"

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
