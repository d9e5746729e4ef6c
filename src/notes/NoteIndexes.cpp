#include "notes/NoteIndexes.h"

#include "store/Query.h"

namespace vk {

void NoteIndexes::ensure(Database &db)
{
    Query q(db);
    q.setSql(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON VLnot80 (id COLLATE NOCASE, gruppo)").arg(titleIndex()));
    q.exec();
}

} // namespace vk
