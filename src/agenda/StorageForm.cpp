/*
 * Finds and rewrites VLarc66 rows that are not in the storage form. WeeklyForeign and
 * YearlyForeign are the shared WHERE clauses of both the check and the updates, so convert()
 * changes exactly the rows that needsConversion() finds. Every query built on WeeklyForeign needs
 * bindNames() for its :d0 to :d6 parameters.
 */
#include "agenda/StorageForm.h"

#include "platform/Regional.h"
#include "store/Database.h"
#include "store/Query.h"

namespace vk::storageform {

namespace {
// The weekly rows whose weekday is no storage name, and the yearly rows
// whose "mm/dd" has another separator; the names are bound as :d0 (Sunday)
// to :d6, as strftime('%w') numbers the days.
const QString WeeklyForeign = QStringLiteral(
    "flag = 'W' AND dayofweek IS NOT NULL AND strftime('%w', datefull) IS NOT NULL "
    "AND dayofweek NOT IN (:d0, :d1, :d2, :d3, :d4, :d5, :d6)");
// Only five-character values with two digits on each side of a separator other than "/" match. For
// example, "06.15" becomes "06/15"; any other shape is left as it is.
const QString YearlyForeign = QStringLiteral(
    "flag = 'Y' AND length(data) = 5 AND substr(data, 3, 1) <> '/' "
    "AND substr(data, 1, 2) GLOB '[0-9][0-9]' AND substr(data, 4, 2) GLOB '[0-9][0-9]'");

void bindNames(Query &q)
{
    const Regional &storage = Regional::storage();
    // longDayName numbers the days 1 to 7 with Sunday as 7, while strftime('%w') counts Sunday as
    // 0. So w = 0 binds :d0 to longDayName(7).
    for (int w = 0; w < 7; ++w)
        q.setText(QStringLiteral("d%1").arg(w), storage.longDayName(w == 0 ? 7 : w));
}
} // namespace

bool needsConversion(Database &db)
{
    Query q(db);
    q.setSql(QStringLiteral("SELECT EXISTS (SELECT 1 FROM VLarc66 WHERE %1) OR EXISTS (SELECT 1 FROM VLarc66 WHERE %2)")
                 .arg(WeeklyForeign, YearlyForeign));
    bindNames(q);
    q.open();
    // The two ORed EXISTS give one row holding 0 or 1; an empty result counts as no conversion.
    return !q.isEmpty() && q.valueAt(0, 0).toInt() != 0;
}

int convert(Database &db)
{
    int changed = 0;
    // Both updates run in one transaction, and the count is summed only after both have run.
    inTransaction(db, [&] {
        Query weekly(db);
        weekly.setSql(QStringLiteral("UPDATE VLarc66 SET dayofweek = CASE strftime('%w', datefull) "
                                     "WHEN '0' THEN :d0 WHEN '1' THEN :d1 WHEN '2' THEN :d2 WHEN '3' THEN :d3 "
                                     "WHEN '4' THEN :d4 WHEN '5' THEN :d5 ELSE :d6 END WHERE ")
                          + WeeklyForeign);
        bindNames(weekly);
        weekly.exec();
        Query yearly(db);
        yearly.setSql(QStringLiteral("UPDATE VLarc66 SET data = substr(data, 1, 2) || '/' || substr(data, 4, 2) WHERE ")
                          + YearlyForeign);
        yearly.exec();
        changed = weekly.rowsAffected() + yearly.rowsAffected();
    });
    return changed;
}

QString layout()
{
    return QStringLiteral("storage form: weekly dayofweek in Italian from datefull, yearly data mm/dd");
}

} // namespace vk::storageform
