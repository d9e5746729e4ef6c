#pragma once

#include <QString>

namespace vk {

class Database;

// The index the notes list reads instead of the table: titles and groups
// (and the key) of every note, so that listing, ordering, filtering by
// group and counting never read the notes' texts, which may be megabytes.
class NoteIndexes {
public:
    static QString titleIndex() { return QStringLiteral("VLnot80_title"); }
    static QString statement(); // CREATE INDEX IF NOT EXISTS ...
    // Creates it when missing; harmless to repeat.
    static void ensure(Database &db);
};

} // namespace vk
