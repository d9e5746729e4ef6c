#pragma once

#include <QStringList>

namespace vk {

class Database;

// Indexes of the address book:
//   VLcon63 (ragsoc NOCASE, company NOCASE, gruppo NOCASE, codcon)
//       the list in name order without sorting it on every keystroke;
//   VLarc66 (dayindex) of the yearly rows
//       the birthday of the contact on the card, at every row change.
namespace contactindexes {
QStringList statements(); // CREATE INDEX IF NOT EXISTS ...
void ensure(Database &db); // harmless to repeat
} // namespace contactindexes

} // namespace vk
