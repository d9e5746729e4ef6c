/*
 * Reads a to-do filter's field, state and order from Italian or English words, lists the eight
 * orders offered with their keys and labels, and turns the filter into SQL on the to-do table
 * VLtod63. where and orderBy feed both selectSql and keysSql, so full rows and bare codtod keys
 * come in the same order. bind must fill exactly the parameters that where names, which is why
 * both test the same emptiness of the search text and build the same groups filter.
 */
#include "todo/TodoFilter.h"

#include "store/Groups.h"
#include "store/LikePattern.h"
#include "store/Query.h"

#include <QStringList>

namespace vk {

namespace {
// Compares the whole lowercased text with each word: "Note" matches, but " note" and "notes" do
// not.
bool oneOf(const QString &text, std::initializer_list<const char *> words)
{
    const QString t = text.toLower();
    for (const char *w : words)
        if (t == QString::fromUtf8(w))
            return true;
    return false;
}
} // namespace

// For an unknown word, this and the two functions below leave the output untouched and return
// false.
bool TodoFilter::fieldFromText(const QString &text, Field *field)
{
    if (oneOf(text, {"descrizione", "description"}))
        *field = Field::Description;
    else if (oneOf(text, {"note", "nota"}))
        *field = Field::Note;
    else
        return false;
    return true;
}

bool TodoFilter::stateFromText(const QString &text, State *state)
{
    if (oneOf(text, {"tutti", "all"}))
        *state = State::All;
    else if (oneOf(text, {"svolti", "done"}))
        *state = State::Done;
    else if (oneOf(text, {"incompleti", "open"}))
        *state = State::Open;
    else
        return false;
    return true;
}

bool TodoFilter::orderFromText(const QString &text, Order *order)
{
    if (oneOf(text, {"priorità", "priority"}))
        *order = Order::Priority;
    else if (oneOf(text, {"percentuale", "percent"}))
        *order = Order::Percent;
    else if (oneOf(text, {"alfabetico", "name"}))
        *order = Order::Alphabetical;
    else if (oneOf(text, {"inserimento", "insertion"}))
        *order = Order::Insertion;
    else
        return false;
    return true;
}

const QVector<TodoOrderChoice> &todoOrderChoices()
{
    using O = TodoFilter::Order;
    static const QVector<TodoOrderChoice> choices = {
        {"ToDoPriorASC", "Priorità ASC", O::Priority, false},
        {"ToDoPriorDESC", "Priorità DESC", O::Priority, true},
        {"ToDoPercASC", "Percentuale ASC", O::Percent, false},
        {"ToDoPercDESC", "Percentuale DESC", O::Percent, true},
        {"ToDoAlfaASC", "Alfabetico ASC", O::Alphabetical, false},
        {"ToDoAlfaDESC", "Alfabetico DESC", O::Alphabetical, true},
        {"ToDoInsASC", "Inserimento ASC", O::Insertion, false},
        {"ToDoInsDESC", "Inserimento DESC", O::Insertion, true},
    };
    return choices;
}

QString TodoQuery::where() const
{
    // "1 = 1" keeps the AND-joined text a valid condition when no other part is added.
    QStringList parts{QStringLiteral("1 = 1")};
    // No search text lists every item, also those without a note (an empty
    // note is stored as NULL and matches no pattern).
    if (!m_filter.text.isEmpty()) {
        const QString column = m_filter.field == TodoFilter::Field::Note ? QStringLiteral("note") : QStringLiteral("id");
        // The search goes in the "find" parameter, which bind fills under the same non-empty test.
        parts << likeContainsClause(column, QStringLiteral("find"), m_filter.text);
    }
    // Items whose flag is neither "Yes" nor "No" show only under "Tutti".
    if (m_filter.state == TodoFilter::State::Done)
        parts << QStringLiteral("flag = 'Yes'");
    else if (m_filter.state == TodoFilter::State::Open)
        parts << QStringLiteral("flag = 'No'");
    // The to-do field knows no empty-group filter: "[ VUOTO ]" is a text.
    return parts.join(QStringLiteral(" AND ")) + groups::Filter(groups::List, m_filter.group).clause();
}

QString TodoQuery::orderBy() const
{
    // Descriptions in alphabetical order whatever their case; codtod last,
    // so that a row number means the same item in every read of the list.
    const QString dir = m_filter.descending ? QStringLiteral(" DESC") : QString();
    switch (m_filter.order) {
    // Only the first key takes the direction. A descending priority order gives "priority DESC, id
    // COLLATE NOCASE, codtod", with ties still in ascending name order.
    case TodoFilter::Order::Priority: return QStringLiteral("priority%1, id COLLATE NOCASE, codtod").arg(dir);
    case TodoFilter::Order::Percent: return QStringLiteral("percento%1, id COLLATE NOCASE, codtod").arg(dir);
    case TodoFilter::Order::Alphabetical: return QStringLiteral("id COLLATE NOCASE%1, priority, codtod").arg(dir);
    case TodoFilter::Order::Insertion: break;
    }
    // Insertion order sorts by codtod alone, so descending gives "codtod DESC", newest first.
    return QStringLiteral("codtod") + dir;
}

QString TodoQuery::selectSql() const
{
    return QStringLiteral("SELECT * FROM VLtod63 WHERE %1\nORDER BY %2").arg(where(), orderBy());
}

QString TodoQuery::keysSql() const
{
    // Uses the same where and orderBy as selectSql, so a key's position matches its row's position
    // in the full read.
    return QStringLiteral("SELECT codtod FROM VLtod63 WHERE %1\nORDER BY %2").arg(where(), orderBy());
}

void TodoQuery::bind(Query &q) const
{
    if (!m_filter.text.isEmpty())
        q.setText(QStringLiteral("find"), likeContainsValue(m_filter.text));
    // Binds whatever parameters the group clause in where named, with the same list and group.
    groups::Filter(groups::List, m_filter.group).apply(q);
}

} // namespace vk
