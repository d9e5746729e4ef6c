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
    // A day is busy with a kind as soon as one appointment of that flag
    // falls on it: one look per day and kind, which stops at the first row
    // found, instead of reading every appointment of every day. "+flag"
    // keeps the engine from reading every row of the kind through the flag
    // alone: the day's own clauses choose the indexes.
    const QString table = filter.indexesBypassed() ? QStringLiteral("VLarc66 NOT INDEXED") : QStringLiteral("VLarc66");
    QStringList parts;
    for (const char kind : {'O', 'Y', 'M', 'W'}) {
        const QString condition = filter.kindCondition(kind, QStringLiteral("d_date"), QStringLiteral("d_"));
        if (condition.isEmpty())
            continue;
        parts << QStringLiteral("SELECT d_date AS giorno, '%1' AS flag FROM days WHERE EXISTS (SELECT 1 FROM %2 "
                                "WHERE +flag = '%1' AND %3)")
                     .arg(QString(QLatin1Char(kind)), table, condition);
    }
    q.add(parts.isEmpty() ? QStringLiteral("SELECT d_date AS giorno, '' AS flag FROM days WHERE 0")
                          : parts.join(QStringLiteral("\nUNION ALL\n")));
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
