#pragma once

#include <QStringList>

namespace vk {

class Database;

// Indexes on VLarc66 that let every day-filter variant, the busy-day month
// pass and the purge read only the rows they can return:
//   (flag, datefull)            one-shot appointments of a day
//   (flag, flagscad, scadenza)  one-shot periods still running
//   (flag, dayofmonth)          monthly appointments of a day of the month
//   (flag, data)                yearly appointments of a month/day
//   (dayofweek, datefull)       weekly ones of a weekday, torment, purge of "X"
class AgendaIndexes {
public:
    static QStringList statements(); // CREATE INDEX IF NOT EXISTS ...
    // Creates the missing ones; harmless to repeat.
    static void ensure(Database &db);
};

} // namespace vk
