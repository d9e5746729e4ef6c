#pragma once

#include <QString>
#include <QVector>

namespace vk {

class Query;

// What the to-do list shows (RefreshToDo): the search text in the
// descriptions or the notes, the state, the group filter of section "L" and
// one of the eight orders of the order menu. The tab, `velmora todo`, the
// printed list and the CSV export all build their statement from this, so
// they list the same rows in the same order.
struct TodoFilter {
    enum class Field { Description, Note };          // "Descrizione", "Note"
    enum class State { All, Done, Open };            // "Tutti", "Svolti", "Incompleti"
    enum class Order { Priority, Percent, Alphabetical, Insertion };

    QString text;
    Field field = Field::Description;
    State state = State::All;
    QString group;           // contained in gruppo, any case; "" for none
    Order order = Order::Priority;
    bool descending = true;  // the list opens with the highest priority first

    // The words of the command line (and the captions of the tab).
    static bool fieldFromText(const QString &text, Field *field);
    static bool stateFromText(const QString &text, State *state);
    static bool orderFromText(const QString &text, Order *order);
};

// One entry of the order menu (PopupMenuOrderToDo).
struct TodoOrderChoice {
    const char *objectName;  // ToDoPriorASC
    const char *caption;     // "Priorità ASC"
    TodoFilter::Order order;
    bool descending;
};
const QVector<TodoOrderChoice> &todoOrderChoices();

// The statements of the to-do list. Every text typed by the user is a bound
// parameter; "%" and "_" in the search and group texts match themselves.
class TodoQuery {
public:
    explicit TodoQuery(const TodoFilter &filter) : m_filter(filter) {}

    QString where() const;     // "1 = 1 AND ..."; never empty
    QString orderBy() const;   // "priority DESC, id COLLATE NOCASE, codtod"
    // Every column of the listed rows, in list order.
    QString selectSql() const;
    // codtod of the listed rows, in list order.
    QString keysSql() const;
    void bind(Query &q) const;

private:
    TodoFilter m_filter;
};

} // namespace vk
