#include "agenda/AgendaIndexes.h"

#include "store/Database.h"
#include "store/Query.h"

namespace vk {

QStringList AgendaIndexes::statements()
{
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_day ON VLarc66 (flag, datefull)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_period ON VLarc66 (flag, flagscad, scadenza)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_monthday ON VLarc66 (flag, dayofmonth)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_yearday ON VLarc66 (flag, data)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_weekday ON VLarc66 (dayofweek, datefull)"),
    };
}

void AgendaIndexes::ensure(Database &db)
{
    Query q(db);
    q.setSql(statements().join(QStringLiteral(";\n")));
    q.exec();
}

} // namespace vk
