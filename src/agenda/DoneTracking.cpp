/*
 * Reads and writes the done state of VLarc66 appointments: fatto, the date up to which an
 * appointment counts as done, and the flagfatto mark. toggled() works out the next state in
 * memory. toggleOn() reads the row, can check the day agenda through AppointmentDays, and writes
 * the toggled state back inside one transaction. purgeExpiredOneShots() deletes past one-shot rows
 * in mode X.
 */
#include "agenda/DoneTracking.h"

#include "agenda/AppointmentDays.h"
#include "store/Database.h"
#include "store/Query.h"

namespace vk {

DoneState DoneTracking::never(const QDate &agendaDate)
{
    return {agendaDate.addDays(-NeverDoneDays), false};
}

bool DoneTracking::isDoneOn(const QDate &fatto, const QDate &date)
{
    // A NULL fatto reads as an invalid date and never counts as done.
    return fatto.isValid() && fatto >= date;
}

DoneState DoneTracking::toggled(const DoneState &current, const QDate &date)
{
    // An unreadable fatto counts as far in the past.
    const bool after = !current.fatto.isValid() || date > current.fatto;
    // With fatto on day 10 and marked, toggling on day 12 gives {day 12, marked}, and toggling on
    // day 8 gives never(day 8). When unmarked, any date gives {date, marked}.
    if (!current.marked || after)
        return {date, true};
    return never(date);
}

std::optional<DoneState> DoneTracking::toggle(Database &db, qint64 codimp, const QDate &date)
{
    return toggleOn(db, codimp, date, nullptr);
}

std::optional<DoneState> DoneTracking::toggleOn(Database &db, qint64 codimp, const QDate &date, bool *notThatDay)
{
    std::optional<DoneState> result;
    // Cleared first, so a missing row returns nothing with notThatDay false.
    if (notThatDay)
        *notThatDay = false;
    inTransaction(db, [&] {
        Query q(db);
        q.add(QStringLiteral("SELECT flag, fatto, flagfatto, codimp FROM VLarc66"))
            .add(QStringLiteral("WHERE codimp = :codimp"));
        q.setInt(QStringLiteral("codimp"), codimp);
        q.open();
        if (q.isEmpty())
            return;
        // Checked only after the row is found, so an absent codimp gives an empty result and not
        // notThatDay.
        if (notThatDay && !AppointmentDays::fallsOn(db, codimp, date)) {
            *notThatDay = true;
            return;
        }
        const DoneState current{q.date(QStringLiteral("fatto")),
                                q.text(QStringLiteral("flagfatto")) == QLatin1String("Y")};
        const DoneState next = toggled(current, date);
        q.clear();
        q.add(QStringLiteral("UPDATE VLarc66"))
            .add(QStringLiteral("SET fatto = :fatto,"))
            .add(QStringLiteral("flagfatto = :flagfatto"))
            .add(QStringLiteral("WHERE codimp = :codimp"));
        q.setDate(QStringLiteral("fatto"), next.fatto);
        q.setText(QStringLiteral("flagfatto"), next.flagText());
        q.setInt(QStringLiteral("codimp"), codimp);
        q.exec();
        // Set only after the update has run; an early return above leaves the result empty.
        result = next;
    });
    return result;
}

DoneState DoneTracking::afterEdit(const DoneState &current, const QDate &oldDatefull,
                                  const QDate &newDatefull, const QDate &agendaDate)
{
    // Any change of datefull, even by one day, resets the state to never done from the agenda date
    // and drops the mark.
    return oldDatefull == newDatefull ? current : never(agendaDate);
}

int DoneTracking::purgeExpiredOneShots(Database &db, const QDate &today)
{
    Query q(db);
    // The "X" ones are few: they are found through the dayofweek index. The
    // "+" keeps the engine from walking every past one-shot appointment
    // through the day index instead.
    q.add(QStringLiteral("DELETE"))
        .add(QStringLiteral("FROM VLarc66"))
        .add(QStringLiteral("WHERE (+flag = 'O' and dayofweek = 'X' and +datefull < :datefull)"));
    q.setDate(QStringLiteral("datefull"), today);
    q.exec();
    return q.rowsAffected();
}

} // namespace vk
