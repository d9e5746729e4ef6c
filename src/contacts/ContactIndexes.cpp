/*
 * Lists the address book's two CREATE INDEX IF NOT EXISTS statements; ensure joins them with ";"
 * and runs them as one script, so repeating it changes nothing.
 */
#include "contacts/ContactIndexes.h"

#include "store/Query.h"

namespace vk::contactindexes {

QStringList statements()
{
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLcon63_name ON VLcon63 "
                       "(ragsoc COLLATE NOCASE, company COLLATE NOCASE, gruppo COLLATE NOCASE, codcon)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_birthday ON VLarc66 (dayindex) WHERE flag = 'Y'"),
    };
}

void ensure(Database &db)
{
    Query q(db);
    q.setSql(statements().join(QStringLiteral(";\n")));
    q.exec();
}

} // namespace vk::contactindexes
