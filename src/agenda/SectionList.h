#pragma once

#include "agenda/SectionFilter.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vk {

class Database;

// The rows of one section list, read as they are needed. A reload counts the
// rows and reads the first page only; further pages are read by key when a
// view asks for them, so that a list of 70 000 rows opens as fast as one of
// fifty.
class SectionList {
public:
    static constexpr int PageSize = 64;
    // Searches matching at most this many rows are read in one pass.
    static constexpr int SparseLimit = 2000;

    SectionList(Database &db, Kind kind);
    explicit SectionList(Kind kind); // no archive yet: empty until setDatabase()
    // The archive may be opened again (restore, work folder change).
    void setDatabase(Database &db) { m_db = &db; }

    Kind kind() const { return m_kind; }
    const SectionFilter &filter() const { return m_filter; }
    void setFilter(const SectionFilter &filter) { m_filter = filter; }

    // Counts the list, the whole kind and the deposit, and reads page one.
    // withTotals false keeps the two totals of the last reload (a new
    // search text changes neither).
    void reload(bool withTotals = true);

    int count() const { return m_count; }
    int total() const { return m_total; }
    int depositCount() const { return m_deposit; }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const { return m_fieldIndex.value(name.toLower(), -1); }

    // Values of a row (0-based); invalid when out of range.
    // The page holding row was read already (value() reads it otherwise).
    bool isRead(int row) const { return m_pages.contains(row / PageSize); }
    QVariant value(int row, const QString &field);
    QVariant value(int row, int column);
    QString text(int row, const QString &field);
    qint64 key(int row);
    // The row showing codimp, or -1.
    int rowOfKey(qint64 codimp);

private:
    const QVector<QVariant> *rowData(int row);
    void loadKeys();
    bool readSparse(const SectionQuery &sq);
    void loadPage(int page);
    void takeFields(const class Query &q);

    Database *m_db;
    Kind m_kind;
    SectionFilter m_filter;
    int m_count = 0;
    int m_total = 0;
    int m_deposit = 0;
    bool m_totalsRead = false;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;
    QHash<int, QVector<QVector<QVariant>>> m_pages;
    QVector<qint64> m_keys;
    bool m_keysLoaded = false;
};

} // namespace vk
