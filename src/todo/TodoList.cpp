#include "todo/TodoList.h"

#include "store/Query.h"
#include "tools/TableCounters.h"

namespace vk {

void TodoList::reload(Database &db, const TodoFilter &filter)
{
    const TodoQuery tq(filter);
    Query q(db);
    q.setSql(tq.selectSql());
    tq.bind(q);
    q.open();
    const qint64 total = TableCounters::total(db, QLatin1Char('L'));
    QVector<QVector<QVariant>> rows;
    rows.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        rows.push_back(q.rowValues(r));
    m_filter = filter;
    m_fields = q.fieldNames();
    m_keyColumn = q.fieldIndex(QStringLiteral("codtod"));
    m_rows = std::move(rows);
    m_total = total;
}

void TodoList::clear()
{
    // Only the rows and the total go; the filter, column names and key column stay until the next
    // reload.
    m_rows.clear();
    m_total = 0;
}

qint64 TodoList::key(int row) const
{
    // 0 for a row out of range or when the result had no codtod column.
    if (row < 0 || row >= m_rows.size() || m_keyColumn < 0)
        return 0;
    return m_rows.at(row).at(m_keyColumn).toLongLong();
}

int TodoList::rowOfKey(qint64 codtod) const
{
    // Linear scan; the first row with that key wins.
    for (int r = 0; r < m_rows.size(); ++r)
        if (key(r) == codtod)
            return r;
    return -1;
}

QVector<qint64> TodoList::keys() const
{
    QVector<qint64> out;
    out.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r)
        out.push_back(key(r));
    return out;
}

} // namespace vk
