#pragma once

#include "todo/TodoFilter.h"

#include <QVector>

namespace vk {

// The to-do list as other parts see it (printing, export): provided by the
// "Lista" tab through the shell (Shell::find<TodoListView>()). The rows the
// tab shows are exactly those of TodoQuery(filter()).
class TodoListView {
public:
    virtual ~TodoListView() = default;
    virtual TodoFilter filter() const = 0;
    // codtod of the selected item, 0 when none.
    virtual qint64 currentKey() const = 0;
    // codtod of every listed item, in list order.
    virtual QVector<qint64> listedKeys() const = 0;
};

} // namespace vk
