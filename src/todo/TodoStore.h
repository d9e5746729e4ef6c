#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace vk {

class Database;

// One item of VLtod63 as read. priority and percento are kept as stored
// (rows written by other programs may hold NULL, fractions or values out
// of range); the accessors give what the list and the dialogs work with.
struct TodoItem {
    qint64 codtod = 0;
    QString id;          // description
    QString note;
    QVariant priority;
    QString flag;        // "Yes" done, "No" open; anything else counts as open
    QVariant percento;
    QString allegato;
    QString ricerca;
    QString gruppo;

    bool done() const { return flag == QLatin1String("Yes"); }
    // The percentage as a whole number in 0..100 (0 when missing).
    int percent() const;
    // The priority as a whole number in 1..99 (5 when missing).
    int priorityValue() const;

    // The item from one row of a query on VLtod63.
    static TodoItem fromRow(const QStringList &fields, const QVector<QVariant> &values);
};

// What the to-do dialogs (and `velmora todo add`) store.
struct TodoDraft {
    QString description;
    QString note;
    int priority = 5;
    QString group;
    QString attachment;
    QString search;      // the contact search link
    bool done = false;   // modify only: a new item is always open at 0 %
    int percent = 0;     // modify only
};

// Reading and writing to-do items. Every value is a bound parameter; an
// empty text is stored as NULL.
class TodoStore {
public:
    static constexpr int DescriptionMax = 255;
    static constexpr int GroupMax = 50;
    static constexpr int SearchMax = 50;
    static constexpr int PriorityMin = 1;
    static constexpr int PriorityMax = 99;
    static constexpr int PriorityDefault = 5;

    explicit TodoStore(Database &db) : m_db(db) {}

    std::optional<TodoItem> find(qint64 codtod);
    // A new item, open at 0 %; its group is added to the to-do groups.
    // Returns its codtod.
    qint64 insert(const TodoDraft &draft);
    // Every field of the item, the done flag and percentage included; the
    // group is added to the to-do groups. False when the item is gone.
    bool update(qint64 codtod, const TodoDraft &draft);
    // The done switch: an open item ("No") becomes done at 100 %, any other
    // becomes open at 0 %. The new state; nothing when the item is gone.
    std::optional<bool> toggleDone(qint64 codtod);
    bool remove(qint64 codtod);
    // A copy of the item without its group; its codtod, or 0 when the item
    // is gone.
    qint64 duplicate(qint64 codtod);

    // The description as stored: at most 255 characters, the first letter
    // a-z in upper case.
    static QString descriptionToStore(const QString &typed);
    // Why the item cannot be stored as given ("" when it can): no
    // description, a field longer than its column, a priority or percentage
    // out of range. The dialogs and `velmora todo add|set` ask the same.
    static QString problem(const TodoDraft &draft);

private:
    Database &m_db;
};

} // namespace vk
