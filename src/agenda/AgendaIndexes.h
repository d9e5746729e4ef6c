#pragma once

#include <QString>
#include <QStringList>

namespace vk {

class Database;

// Indexes on VLarc66 that let every day-filter variant, the busy-day month
// pass and the purge read only the rows that can fall on the date asked:
//   (flag, datefull)                  the appointment sections' order by date
// and, over the rows of one kind each, holding every column the filter and
// the command line's listings read (so that a look over many days never
// visits the rows):
//   (flag, datefull, …)               one-shot appointments of a day
//   (flag, flagscad, lastDay(), …)    one-shot periods still running
//   (flag, dayofmonth, lastDay(), …)  monthly ones of a day, not expired
//   (flag, dayofweek, lastDay(), …)   weekly ones of a weekday, not expired
//   (flag, data, lastDay(), …)        yearly ones of a month/day, not expired
// then
//   (dayofweek)                       torment, and the purge of "X" ones
//   (sospeso) of rows announced ahead whether any appointment is announced
// and the one the searches of the appointment sections read:
//   (flag, id)                        descriptions of a kind, without the rows
class AgendaIndexes {
public:
    // The last day on which an appointment may fall: scadenza when it
    // expires (flagscad neither 'N' nor empty) and scadenza reads as a date,
    // else "9999-12-31": an unreadable scadenza counts as no expiry. The day
    // filter compares this very expression, so the indexes serve it.
    static QString lastDay();
    // True (1) when the column holds a date the program can read: the text
    // begins "yyyy-mm-dd". Every reader of stored dates follows the same
    // shape (Query::toDate).
    static QString readableDate(const QString &column);

    static QStringList statements(); // CREATE INDEX IF NOT EXISTS ...
    static QStringList obsolete();   // DROP INDEX IF EXISTS of earlier forms
    // The indexes that take an entry for nearly every row a calendar's
    // events make, keyed by values that come in no order (days,
    // descriptions): a large import into an archive holding fewer rows
    // builds them afresh after its rows, in one sorted pass each, for a
    // third of what their entries cost added one by one. The others take
    // few of those rows (one kind each), or keys that come in order.
    static QStringList builtAfterLargeImports();
    // The statement of one of statements(), by the index's name.
    static QString statementOf(const QString &name);
    // Creates the missing ones; harmless to repeat.
    static void ensure(Database &db);
};

} // namespace vk
