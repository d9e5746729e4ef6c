/*
 * Builds the index statement on VLnot80's title (case-insensitive) and group; IF NOT EXISTS lets
 * ensure run repeatedly.
 */
#include "notes/NoteIndexes.h"

#include "store/Query.h"

namespace vk {

QString NoteIndexes::statement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON VLnot80 (id COLLATE NOCASE, gruppo)").arg(titleIndex());
}

void NoteIndexes::ensure(Database &db)
{
    Query q(db);
    q.setSql(statement());
    q.exec();
}

} // namespace vk
