#pragma once

#include <QString>

#include <memory>

namespace vk {

class Archive;
class ArchiveUi;
class Database;

// The archive as the organizer and the command-line program open it: the
// store's tables and upgrades, then the share of every subsystem above the
// store (the agenda's indexes, ...). Both programs open it through here, so
// neither can miss a step.
namespace organizer {

// The number Archive::layoutVersion() gives for the layout below, written
// down so that an opening need not build the layout's texts to know it. A
// change of the layout (a table, an upgrade, an index, a step) changes the
// number: the test of the organizer's archive then fails and says the new one.
inline constexpr int RecordedLayout = 0x314c115b;

// An archive whose schema building also runs completeSchema().
std::unique_ptr<Archive> makeArchive(ArchiveUi &ui);
// The subsystems' share of the schema; harmless to repeat.
void completeSchema(Database &db);
// Its statements, as the archive's layout counts them.
QString completeSchemaLayout();

} // namespace organizer
} // namespace vk
