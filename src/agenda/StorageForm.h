#pragma once

#include <QString>

namespace vk {

class Database;

// The storage convention of the appointments (Regional::storage()): weekly
// rows keep the Italian long weekday name of their start date in
// dayofweek, yearly rows their month and day as "mm/dd" in data. Earlier
// versions wrote both in the language and with the date separator of the
// process that saved them; such rows match no day until they are converted.
namespace storageform {

// Whether some weekly or yearly row is not in the storage form.
bool needsConversion(Database &db);
// Rewrites those rows in the storage form, in one transaction: the weekday
// name from the start date, the separator of "mm/dd". Returns the rows changed.
int convert(Database &db);
// Changes whenever what convert() does changes (an archive's layout number).
QString layout();

} // namespace storageform
} // namespace vk
