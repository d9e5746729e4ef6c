#pragma once

// To-do rows written straight into the archive, as another program (or an
// older version) may have written them: any value in any column.

#include "store/Database.h"
#include "store/Query.h"
#include "todo/TodoList.h"

#include <QStringList>
#include <QVariantMap>

namespace vk::test {

inline qint64 addTodoRow(Database &db, const QVariantMap &columns)
{
    Query q(db);
    QStringList names, params;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key();
    }
    q.setSql(QStringLiteral("INSERT INTO VLtod63 (%1) VALUES (%2)").arg(names.join(','), params.join(',')));
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (it.value().isNull())
            q.setNull(it.key());
        else if (it.value().typeId() == QMetaType::Double)
            q.setFloat(it.key(), it.value().toDouble());
        else if (it.value().typeId() == QMetaType::Int)
            q.setInt(it.key(), it.value().toInt());
        else
            q.setText(it.key(), it.value().toString());
    }
    q.exec();
    return q.lastInsertId();
}

// The descriptions the list shows, in its order.
inline QStringList listedIds(Database &db, const TodoFilter &filter)
{
    TodoList list;
    list.reload(db, filter);
    QStringList ids;
    for (int r = 0; r < list.count(); ++r)
        ids << list.item(r).id;
    return ids;
}

inline QVariantMap todoRow(Database &db, qint64 codtod)
{
    Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM VLtod63 WHERE codtod = :c"));
    q.setInt(QStringLiteral("c"), codtod);
    q.open();
    QVariantMap m;
    if (!q.isEmpty())
        for (const QString &f : q.fieldNames())
            m.insert(f, q.value(f));
    return m;
}

} // namespace vk::test
