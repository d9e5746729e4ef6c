#pragma once

#include "todo/TodoFilter.h"
#include "todo/TodoStore.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vk {

class Database;

// The rows of the to-do list (QueryToDo), read whole with every column as
// stored, and the number of items in the table.
class TodoList {
public:
    // Reads the list and the total (throws DbError; the rows read before
    // stay when it does).
    void reload(Database &db, const TodoFilter &filter);
    void clear();

    const TodoFilter &filter() const { return m_filter; }
    int count() const { return int(m_rows.size()); }
    qint64 total() const { return m_total; }

    // The table's column names and one row's values, as stored.
    const QStringList &fieldNames() const { return m_fields; }
    const QVector<QVariant> &values(int row) const { return m_rows.at(row); }
    TodoItem item(int row) const { return TodoItem::fromRow(m_fields, m_rows.at(row)); }
    qint64 key(int row) const;
    int rowOfKey(qint64 codtod) const;   // -1 when not listed
    QVector<qint64> keys() const;

private:
    TodoFilter m_filter;
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    int m_keyColumn = -1;
    qint64 m_total = 0;
};

} // namespace vk
