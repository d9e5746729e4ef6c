/*
 * Answers the reminders' questions by preparing a query through the matching day filter and
 * reading its rows. The yes/no questions select only codimp, add LIMIT 1 and just test whether any
 * row came back.
 */
#include "reminders/AppointmentLookup.h"

#include "agenda/DayFilter.h"
#include "agenda/DayLists.h"
#include "store/Query.h"
#include "store/RowView.h"

#include <iterator>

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
    // One day from day, with no ordering, since only the presence of a row matters.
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
    // A reversed range gives no days, as the base class's loop also does.
    if (last < first)
        return {};
    AppointmentRowReader reader;
    // The range includes both ends: first to first+4 reads 5 lists, one per day in order, which
    // are then moved from the vector into the QList.
    std::vector<ReminderRows> days = daylists::read<ReminderRow>(
        m_db, DayFilter::lookAhead(), first, int(first.daysTo(last)) + 1,
        QStringLiteral("codimp, orario, orario2, id, flag, flagfatto"),
        [&reader](const RowView &row, const QDate &) { return reader.read(row); });
    return QList<ReminderRows>(std::make_move_iterator(days.begin()), std::make_move_iterator(days.end()));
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
    // No date limit here: any appointment with anticipa 'Y' that is not suspended counts, and a
    // NULL sospeso counts as not suspended.
    q.add(QStringLiteral("SELECT 1 FROM VLarc66"))
        .add(QStringLiteral("WHERE anticipa = 'Y' AND (sospeso <> 'Y' OR sospeso IS NULL)"))
        .add(QStringLiteral("LIMIT 1"));
    q.open();
    return !q.isEmpty();
}

} // namespace vk
