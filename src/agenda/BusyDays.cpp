#include "agenda/BusyDays.h"

#include "agenda/DayFilter.h"
#include "agenda/DayPieces.h"
#include "store/Query.h"

namespace vk {

QString BusyDays::kindCode(const QString &flags)
{
    QString code = QStringLiteral("XXXX");
    const QString kinds = QStringLiteral("OYMW");
    for (int i = 0; i < kinds.size(); ++i)
        if (flags.contains(kinds.at(i)))
            code[i] = kinds.at(i);
    return code;
}

void BusyDays::prepareMonth(Query &q, int year, int month, const DayFilter &filter)
{
    const QDate first(year, month, 1);
    // The days of the month with their pieces, as a small table "days" whose
    // columns the day filter reads in place of its parameters.
    DayFilter::startDaysTable(q, first, first.daysInMonth());
    q.add(QStringLiteral("SELECT DISTINCT d_date AS giorno, flag FROM days CROSS JOIN VLarc66%1")
              .arg(filter.indexesBypassed() ? QStringLiteral(" NOT INDEXED") : QString()));
    q.add(QStringLiteral("WHERE ") + filter.condition(QStringLiteral("d_date"), QStringLiteral("d_")));
}

QMap<QDate, QString> BusyDays::ofMonth(Database &db, int year, int month, int kinds, bool showSuspended)
{
    Query q(db);
    prepareMonth(q, year, month, DayFilter::busy(kinds, showSuspended));
    q.open();
    QMap<QDate, QString> flags;
    for (int r = 0; r < q.rowCount(); ++r)
        flags[Query::toDate(q.valueAt(r, QStringLiteral("giorno")))] += q.valueAt(r, QStringLiteral("flag")).toString();
    QMap<QDate, QString> codes;
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        codes.insert(it.key(), kindCode(it.value()));
    return codes;
}

QString BusyDays::ofDay(Database &db, const QDate &date, int kinds, bool showSuspended)
{
    Query q(db);
    DayFilter::busy(kinds, showSuspended).prepare(q, date);
    q.open();
    QString flags;
    for (int r = 0; r < q.rowCount(); ++r)
        flags += q.valueAt(r, QStringLiteral("flag")).toString();
    return flags.isEmpty() ? QString() : kindCode(flags);
}

} // namespace vk
