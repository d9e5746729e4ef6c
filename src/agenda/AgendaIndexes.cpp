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

namespace {
// An index over the rows of one kind (rows), keyed by the kind's day column and
// holding every column the day filter and the command line's listings read:
// a look over many days reads it alone and never visits the rows.
QString kindIndex(const QString &name, const QString &rows, const QStringList &keys)
{
    static const QStringList read = {
        QStringLiteral("datefull"), QStringLiteral("data"),     QStringLiteral("dayofmonth"), QStringLiteral("dayofweek"),
        QStringLiteral("flagscad"), QStringLiteral("scadenza"), QStringLiteral("fatto"),      QStringLiteral("flagfatto"),
        QStringLiteral("anticipa"), QStringLiteral("sospeso"),  QStringLiteral("orario"),     QStringLiteral("orario2"),
        QStringLiteral("id")};
    QStringList columns = QStringList{QStringLiteral("flag")} + keys;
    for (const QString &c : read)
        if (!keys.contains(c))
            columns << c;
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON VLarc66 (%2) WHERE %3")
        .arg(name, columns.join(QStringLiteral(", ")), rows);
}
} // namespace

QStringList AgendaIndexes::statements()
{
    const QString last = lastDay();
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_day ON VLarc66 (flag, datefull)"),
        kindIndex(QStringLiteral("VLarc66_oneshots"), QStringLiteral("flag = 'O'"), {QStringLiteral("datefull")}),
        kindIndex(QStringLiteral("VLarc66_spans"), QStringLiteral("flag = 'O' AND flagscad = 'Y'"),
                  {QStringLiteral("flagscad"), last}),
        kindIndex(QStringLiteral("VLarc66_months"), QStringLiteral("flag = 'M'"), {QStringLiteral("dayofmonth"), last}),
        kindIndex(QStringLiteral("VLarc66_weeks"), QStringLiteral("flag = 'W'"), {QStringLiteral("dayofweek"), last}),
        kindIndex(QStringLiteral("VLarc66_years"), QStringLiteral("flag = 'Y'"), {QStringLiteral("data"), last}),
        // The weekly tab's order (day number, day name, times, description):
        // its first page is read from here without sorting the kind.
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_weeklist ON VLarc66 "
                       "(flag, dayindex, dayofweek, orario, orario2, id) WHERE flag = 'W'"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_mode ON VLarc66 (dayofweek)"),
        // Whether anything is announced ahead at all: the flagged rows only.
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_ahead ON VLarc66 (sospeso) WHERE anticipa = 'Y'"),
        // The searches of the appointment sections read descriptions here.
        QStringLiteral("CREATE INDEX IF NOT EXISTS VLarc66_description ON VLarc66 (flag, id)"),
    };
}

QStringList AgendaIndexes::builtAfterLargeImports()
{
    return {QStringLiteral("VLarc66_day"), QStringLiteral("VLarc66_oneshots"), QStringLiteral("VLarc66_description")};
}

QString AgendaIndexes::statementOf(const QString &name)
{
    const QString named = QStringLiteral(" EXISTS %1 ON ").arg(name);
    for (const QString &s : statements())
        if (s.contains(named))
            return s;
    return {};
}

QStringList AgendaIndexes::obsolete()
{
    // Indexes over an earlier form of the last day, and the recurring kinds'
    // indexes before they held the listed columns, serve no statement.
    return {QStringLiteral("DROP INDEX IF EXISTS VLarc66_period"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_monthday"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_weekday"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_yearday"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_monthly"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_weekly"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_yearly"),
            QStringLiteral("DROP INDEX IF EXISTS VLarc66_periods")};
}

void AgendaIndexes::ensure(Database &db)
{
    Query q(db);
    q.setSql((obsolete() + statements()).join(QStringLiteral(";\n")));
    q.exec();
}

} // namespace vk
