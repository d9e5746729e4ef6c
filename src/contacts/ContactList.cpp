/*
 * Keeps the contacts list as an ordered vector of keys and loads full rows lazily in pages of
 * PageSize. reload runs the filter's key query, reads the table count when needed, and loads page
 * 0. rowData loads a missing page by key on first access, and value finds a column by its
 * lower-cased name in the map that loadPage builds.
 */
#include "contacts/ContactList.h"

#include "store/Database.h"
#include "store/Query.h"

namespace vk {

void ContactList::clear()
{
    m_keys.clear();
    m_pages.clear();
    m_total = 0;
}

void ContactList::reload(bool withTotal)
{
    if (!m_db) {
        clear();
        return;
    }
    const ContactQuery cq(m_filter);
    Query q(*m_db);
    q.setSql(cq.keysSql());
    cq.bind(q);
    q.open();
    QVector<qint64> keys;
    keys.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        keys << q.valueAt(r, 0).toLongLong();
    // Even without withTotal the count is read on the first reload, when no columns are known yet.
    if (withTotal || m_columns.isEmpty()) {
        Query t(*m_db);
        t.setSql(ContactQuery::totalSql());
        t.open();
        m_total = int(t.valueAt(0, 0).toLongLong());
    }
    m_keys = std::move(keys);
    m_pages.clear();
    if (!m_keys.isEmpty())
        loadPage(0);
}

void ContactList::loadPage(int page)
{
    // Page 2 covers rows 128 to 191, or fewer when the list ends first.
    const int from = page * PageSize;
    const int to = qMin(int(m_keys.size()), from + PageSize);
    QStringList list;
    QHash<qint64, int> slot;
    for (int i = from; i < to; ++i) {
        // Keys are numbers read from the archive, never typed.
        list << QString::number(m_keys.at(i));
        slot.insert(m_keys.at(i), i - from);
    }
    Query q(*m_db);
    q.setSql(QStringLiteral("SELECT * FROM VLcon63 WHERE codcon IN (%1)").arg(list.join(QLatin1Char(','))));
    q.open();
    // The column map is rebuilt whenever the table's column names change, so lookups by
    // lower-cased name stay right.
    if (m_columns.isEmpty() || m_columns != q.fieldNames()) {
        m_columns = q.fieldNames();
        m_columnIndex.clear();
        for (int i = 0; i < m_columns.size(); ++i)
            m_columnIndex.insert(m_columns.at(i).toLower(), i);
    }
    const int keyColumn = m_columnIndex.value(QStringLiteral("codcon"), 0);
    // A row deleted meanwhile by another program stays empty.
    QVector<QVector<QVariant>> rows(to - from, QVector<QVariant>(m_columns.size()));
    // The IN query returns rows in the database's order; slot puts each codcon back at its list
    // position.
    for (int r = 0; r < q.rowCount(); ++r) {
        const auto it = slot.constFind(q.valueAt(r, keyColumn).toLongLong());
        if (it != slot.constEnd())
            rows[*it] = q.rowValues(r);
    }
    m_pages.insert(page, rows);
}

const QVector<QVariant> *ContactList::rowData(int row)
{
    if (row < 0 || row >= m_keys.size() || !m_db)
        return nullptr;
    // Row 130 is in page 2, at position 2.
    const int page = row / PageSize;
    if (!m_pages.contains(page))
        loadPage(page);
    return &m_pages[page][row % PageSize];
}

QVariant ContactList::value(int row, const QString &column)
{
    const QVector<QVariant> *r = rowData(row);
    // An unknown column gives -1 and so an invalid QVariant, as does a row out of range.
    const int c = m_columnIndex.value(column.toLower(), -1);
    return r && c >= 0 && c < r->size() ? r->at(c) : QVariant();
}

QString ContactList::text(int row, const QString &column) { return Query::toText(value(row, column)); }

} // namespace vk
