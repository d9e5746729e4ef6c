#pragma once

#include <QDate>
#include <QMap>
#include <QString>

namespace vk {

class Database;
class DayFilter;
class Query;

// Busy days of the side calendar: for every day of a month on which at
// least one appointment of the chosen kinds falls, its four-letter kind code
// "OYMW" with 'X' for each kind that does not fall ("OXXX", "XYXW").
// Kinds are DayFilter::Kind bits (DayFilter::highlightOnly / allKindsExcept).
class BusyDays {
public:
    // The whole month in one statement (the day filter applied to a list of
    // the month's days); days without appointments are absent.
    static QMap<QDate, QString> ofMonth(Database &db, int year, int month, int kinds, bool showSuspended);
    // One day, through the per-day busy statement; "" when nothing falls.
    static QString ofDay(Database &db, const QDate &date, int kinds, bool showSuspended);

    // Puts the one-statement month question of filter (a busy() filter) in q
    // and binds its parameters; the rows are (giorno, flag) without
    // repetitions, flag one of O, Y, M, W.
    static void prepareMonth(Query &q, int year, int month, const DayFilter &filter);

    // "OXXX" from the flags found on a day.
    static QString kindCode(const QString &flags);
};

} // namespace vk
