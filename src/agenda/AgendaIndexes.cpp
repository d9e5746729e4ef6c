#include "agenda/AgendaIndexes.h"

#include "store/Database.h"
#include "store/Query.h"

namespace vk {

QString AgendaIndexes::lastDay()
{
    return QStringLiteral("(CASE WHEN coalesce(flagscad, 'N') IN ('N', '') THEN '9999-12-31' ELSE scadenza END)");
}

QStringList AgendaIndexes::statements()
{
    const QString last = lastDay();
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_day ON VLarc66 (flag, datefull)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_period ON VLarc66 (flag, flagscad, scadenza)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_monthday ON VLarc66 (flag, dayofmonth, %1)").arg(last),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_weekday ON VLarc66 (flag, dayofweek, %1)").arg(last),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_yearday ON VLarc66 (flag, data, %1)").arg(last),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_mode ON VLarc66 (dayofweek)"),
        // The searches of the appointment sections read descriptions here.
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_description ON VLarc66 (flag, id)"),
    };
}

void AgendaIndexes::ensure(Database &db)
{
    Query q(db);
    q.setSql(statements().join(QStringLiteral(";\n")));
    q.exec();
}

} // namespace vk
