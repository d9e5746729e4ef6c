#pragma once

#include "contacts/ContactFilter.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vk {

class Database;

// The rows of the contacts list, read as they are needed: a reload reads
// the keys of the whole list in list order (which counts it) and the first
// page; further pages are read by key when a view asks for them, so that a
// list of 20 000 contacts with long notes opens as fast as one of fifty.
class ContactList {
public:
    static constexpr int PageSize = 64;

    ContactList() = default;
    void setDatabase(Database &db) { m_db = &db; }
    Database *database() const { return m_db; }

    const ContactFilter &filter() const { return m_filter; }
    void setFilter(const ContactFilter &filter) { m_filter = filter; }

    // Reads the list again (throws DbError). withTotal false keeps the
    // count of the whole table from the last reload (a new search text does
    // not change it).
    void reload(bool withTotal = true);
    // Empties the list (no archive).
    void clear();

    int count() const { return int(m_keys.size()); }
    int total() const { return m_total; }

    // Values of a row (0-based) by column name; invalid when out of range.
    QVariant value(int row, const QString &column);
    QString text(int row, const QString &column);
    qint64 key(int row) const { return row >= 0 && row < m_keys.size() ? m_keys.at(row) : 0; }
    const QVector<qint64> &keys() const { return m_keys; }
    int rowOfKey(qint64 codcon) const { return int(m_keys.indexOf(codcon)); }
    // The columns of the table, in table order (after a reload).
    QStringList columns() const { return m_columns; }

private:
    const QVector<QVariant> *rowData(int row);
    void loadPage(int page);

    Database *m_db = nullptr;
    ContactFilter m_filter;
    QVector<qint64> m_keys;
    int m_total = 0;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    QHash<int, QVector<QVector<QVariant>>> m_pages;
};

} // namespace vk
