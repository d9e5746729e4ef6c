/*
 * Moves appointments between VLarc66 and VLshot80 and counts them. Each move copies the chosen
 * rows into the other table with INSERT ... SELECT over a named column list, then deletes them
 * from the source, both statements inside the one transaction that move() opens. deposit() takes
 * only the one-shot rows (flag 'O') of a period, fetch() every deposited row of a period, and
 * fetchAll() the whole deposit.
 */
#include "agenda/Deposit.h"

#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"

#include <QStringList>

namespace vk {

namespace {
// The columns of an appointment, named: the two tables are copied column by
// column, whatever their physical order.
QString columnList()
{
    QStringList cols;
    // The names come from the schema of VLarc66 and serve as the column list of both tables.
    for (const auto &c : schema::table(QStringLiteral("VLarc66")).columns)
        cols << c.name;
    return cols.join(QLatin1Char(','));
}

int scalar(Database &db, const QString &sql)
{
    Query q(db);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? 0 : q.valueAt(0, 0).toInt();
}
} // namespace

Deposit::Counts Deposit::counts()
{
    Counts c;
    c.deposited = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM VLshot80"));
    c.inUse = scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE flag = 'O'"));
    return c;
}

QDate Deposit::earliestOneShot(const QDate &fallback)
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT MIN(datefull) FROM VLarc66 WHERE flag = 'O'"));
    q.open();
    // MIN over no rows is NULL, which reads as an invalid date and so gives the fallback.
    const QDate d = q.isEmpty() ? QDate() : Query::toDate(q.valueAt(0, 0));
    return d.isValid() ? d : fallback;
}

int Deposit::move(const QString &insert, const QString &remove, const QDate &from, const QDate &to, bool period)
{
    int moved = 0;
    inTransaction(m_db, [&] {
        Query q(m_db);
        // The insert runs before the delete, so the rows are in the target before they leave the
        // source; the count returned is the insert's, not the delete's.
        for (const QString &sql : {insert, remove}) {
            q.setSql(sql);
            if (period) {
                // Bound as lower and upper bound, so BETWEEN still matches when from is after to.
                q.setDate(QStringLiteral("a1"), qMin(from, to));
                q.setDate(QStringLiteral("a2"), qMax(from, to));
            }
            q.exec();
            if (sql == insert)
                moved = q.rowsAffected();
        }
    });
    return moved;
}

int Deposit::deposit(const QDate &from, const QDate &to)
{
    const QString cols = columnList();
    const QString where = QStringLiteral("WHERE flag = 'O' AND datefull BETWEEN :a1 AND :a2");
    return move(QStringLiteral("INSERT INTO VLshot80 (%1) SELECT %1 FROM VLarc66 %2").arg(cols, where),
                QStringLiteral("DELETE FROM VLarc66 %1").arg(where), from, to, true);
}

int Deposit::fetch(const QDate &from, const QDate &to)
{
    const QString cols = columnList();
    const QString where = QStringLiteral("WHERE datefull BETWEEN :a1 AND :a2");
    return move(QStringLiteral("INSERT INTO VLarc66 (%1) SELECT %1 FROM VLshot80 %2").arg(cols, where),
                QStringLiteral("DELETE FROM VLshot80 %1").arg(where), from, to, true);
}

int Deposit::fetchAll()
{
    const QString cols = columnList();
    return move(QStringLiteral("INSERT INTO VLarc66 (%1) SELECT %1 FROM VLshot80").arg(cols),
                QStringLiteral("DELETE FROM VLshot80"), {}, {}, false);
}

} // namespace vk
