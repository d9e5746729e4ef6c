#include "agenda/SectionList.h"

#include "store/Database.h"
#include "store/Query.h"

#include <algorithm>

namespace vk {

namespace {
int countOf(Database &db, const QString &sql, const SectionQuery *bindFrom = nullptr)
{
    Query q(db);
    q.setSql(sql);
    if (bindFrom)
        bindFrom->bind(q);
    q.open();
    return q.isEmpty() ? 0 : q.valueAt(0, 0).toInt();
}
} // namespace

SectionList::SectionList(Database &db, Kind kind) : SectionList(kind)
{
    m_db = &db;
}

SectionList::SectionList(Kind kind) : m_db(nullptr), m_kind(kind), m_filter(SectionFilter::startFor(kind)) {}

void SectionList::takeFields(const Query &q)
{
    m_fields = q.fieldNames();
    m_fieldIndex.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldIndex.insert(m_fields.at(i).toLower(), i);
}

void SectionList::reload(bool withTotals)
{
    m_pages.clear();
    m_keys.clear();
    m_keysLoaded = false;
    m_count = 0;
    if (!m_db) {
        m_total = m_deposit = 0;
        return;
    }
    const SectionQuery sq(m_kind, m_filter);
    const bool totalsNow = withTotals || !m_totalsRead;
    if (totalsNow) {
        m_total = countOf(*m_db, SectionQuery::totalSql(m_kind));
        m_deposit = countOf(*m_db, SectionQuery::depositCountSql());
        m_totalsRead = true;
    }
    if (!m_filter.text.isEmpty() && readSparse(sq))
        return;

    Query page(*m_db);
    page.setSql(sq.pageSql(PageSize));
    sq.bind(page);
    page.open();
    takeFields(page);
    QVector<QVector<QVariant>> rows;
    rows.reserve(page.rowCount());
    for (int r = 0; r < page.rowCount(); ++r)
        rows.push_back(page.rowValues(r));
    const bool complete = rows.size() < PageSize;
    m_pages.insert(0, rows);

    // A short first page is the whole list, and a list without a filter is
    // the whole kind just counted: no need to count it again.
    const bool wholeKind = totalsNow && sq.countSql() == SectionQuery::totalSql(m_kind);
    m_count = complete ? int(rows.size()) : wholeKind ? m_total : countOf(*m_db, sq.countSql(), &sq);
    if (complete) {
        const int keyColumn = fieldIndex(QStringLiteral("codimp"));
        for (const auto &r : rows)
            m_keys.push_back(r.at(keyColumn).toLongLong());
        m_keysLoaded = true;
    }
}

bool SectionList::readSparse(const SectionQuery &sq)
{
    // A search that matches few rows is found in one pass over the table,
    // which also counts it; walking the date index for the first page would
    // visit every row of the kind. A search that matches many rows stops
    // the pass early and is read by the index.
    Query probe(*m_db);
    probe.setSql(sq.probeSql(SparseLimit + 1));
    sq.bind(probe);
    probe.open();
    if (probe.rowCount() > SparseLimit)
        return false;
    if (m_fields.isEmpty()) {
        Query shape(*m_db);
        shape.setSql(QStringLiteral("SELECT * FROM VLarc66 LIMIT 0"));
        shape.open();
        takeFields(shape);
    }
    m_keysLoaded = true;
    if (probe.rowCount() > 0) {
        QVector<qint64> found;
        found.reserve(probe.rowCount());
        for (int r = 0; r < probe.rowCount(); ++r)
            found.push_back(probe.valueAt(r, 0).toLongLong());
        Query ordered(*m_db);
        ordered.setSql(sq.orderedKeysSql(found));
        ordered.open();
        m_keys.reserve(ordered.rowCount());
        for (int r = 0; r < ordered.rowCount(); ++r)
            m_keys.push_back(ordered.valueAt(r, 0).toLongLong());
    }
    m_count = int(m_keys.size());
    loadPage(0);
    return true;
}

void SectionList::loadKeys()
{
    if (m_keysLoaded || !m_db)
        return;
    const SectionQuery sq(m_kind, m_filter);
    Query q(*m_db);
    q.setSql(sq.keysSql());
    sq.bind(q);
    q.open();
    m_keys.clear();
    m_keys.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        m_keys.push_back(q.valueAt(r, 0).toLongLong());
    m_keysLoaded = true;
    // The list may have changed size since it was counted (another program
    // writing the archive); the keys are the truth from now on.
    m_count = int(m_keys.size());
}

void SectionList::loadPage(int page)
{
    loadKeys();
    const int first = page * PageSize;
    const int last = qMin<int>(first + PageSize, int(m_keys.size()));
    QVector<QVector<QVariant>> rows;
    if (first >= last) {
        m_pages.insert(page, rows);
        return;
    }
    // Keys are numbers read from the archive: written as numbers.
    QStringList list;
    for (int i = first; i < last; ++i)
        list << QString::number(m_keys.at(i));
    Query q(*m_db);
    q.setSql(QStringLiteral("SELECT * FROM VLarc66 WHERE codimp IN (%1)").arg(list.join(QLatin1Char(','))));
    q.open();
    if (m_fields.isEmpty())
        takeFields(q);
    const int keyColumn = q.fieldIndex(QStringLiteral("codimp"));
    QHash<qint64, int> byKey;
    for (int r = 0; r < q.rowCount(); ++r)
        byKey.insert(q.valueAt(r, keyColumn).toLongLong(), r);
    rows.reserve(last - first);
    for (int i = first; i < last; ++i) {
        const auto it = byKey.constFind(m_keys.at(i));
        if (it != byKey.constEnd()) {
            rows.push_back(q.rowValues(*it));
        } else {
            // Deleted meanwhile: keep the row number, show it empty.
            QVector<QVariant> empty(m_fields.size());
            empty[fieldIndex(QStringLiteral("codimp"))] = m_keys.at(i);
            rows.push_back(empty);
        }
    }
    m_pages.insert(page, rows);
}

const QVector<QVariant> *SectionList::rowData(int row)
{
    if (row < 0 || row >= m_count)
        return nullptr;
    const int page = row / PageSize;
    if (!m_pages.contains(page))
        loadPage(page);
    const auto &rows = m_pages[page];
    const int at = row - page * PageSize;
    return at < rows.size() ? &rows.at(at) : nullptr;
}

QVariant SectionList::value(int row, int column)
{
    const QVector<QVariant> *r = rowData(row);
    if (!r || column < 0 || column >= r->size())
        return {};
    return r->at(column);
}

QVariant SectionList::value(int row, const QString &field) { return value(row, fieldIndex(field)); }

QString SectionList::text(int row, const QString &field) { return Query::toText(value(row, field)); }

qint64 SectionList::key(int row) { return value(row, QStringLiteral("codimp")).toLongLong(); }

int SectionList::rowOfKey(qint64 codimp)
{
    const auto &first = m_pages.value(0);
    const int keyColumn = fieldIndex(QStringLiteral("codimp"));
    for (int i = 0; i < first.size(); ++i)
        if (first.at(i).at(keyColumn).toLongLong() == codimp)
            return i;
    loadKeys();
    const auto it = std::find(m_keys.cbegin(), m_keys.cend(), codimp);
    return it == m_keys.cend() ? -1 : int(it - m_keys.cbegin());
}

} // namespace vk
