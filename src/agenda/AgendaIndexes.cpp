#include "agenda/AgendaIndexes.h"

#include "store/Database.h"
#include "store/Query.h"

namespace vk {

QString AgendaIndexes::readableDate(const QString &column)
{
    return QStringLiteral("coalesce(%1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*', 0)").arg(column);
}

QString AgendaIndexes::lastDay()
{
    return QStringLiteral("(CASE WHEN coalesce(flagscad, 'N') IN ('N', '') OR NOT %1 THEN '9999-12-31' "
                          "ELSE scadenza END)")
        .arg(readableDate(QStringLiteral("scadenza")));
}

QStringList AgendaIndexes::statements()
{
    const QString last = lastDay();
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_day ON VLarc66 (flag, datefull)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_periods ON VLarc66 (flag, flagscad, %1)").arg(last),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_monthly ON VLarc66 (flag, dayofmonth, %1)").arg(last),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_weekly ON VLarc66 (flag, dayofweek, %1)").arg(last),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_yearly ON VLarc66 (flag, data, %1)").arg(last),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_mode ON VLarc66 (dayofweek)"),
        // The searches of the appointment sections read descriptions here.
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_description ON VLarc66 (flag, id)"),
    };
}

QStringList AgendaIndexes::obsolete()
{
    // Indexes over an earlier form of the last day serve no statement.
    return {QStringLiteral("DROP INDEX IF EXISTS VLarc66_period"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_monthday"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_weekday"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_yearday")};
}

void AgendaIndexes::ensure(Database &db)
{
    Query q(db);
    q.setSql((obsolete() + statements()).join(QStringLiteral(";\n")));
    q.exec();
}

} // namespace vk
