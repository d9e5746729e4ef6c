#include "todo/TodoStore.h"

#include "agenda/TimeText.h"
#include "store/Database.h"
#include "store/Groups.h"
#include "store/Query.h"
#include "store/Uids.h"

#include <QtMath>

namespace vk {

namespace {
// A stored number as a whole number in [low, high]; fallback when it is
// missing or no number at all.
int wholeInRange(const QVariant &v, int low, int high, int fallback)
{
    // Example: 42.6 in 0..100 gives 43, 150 gives 100, and NULL, "abc" or infinity give the
    // fallback.
    bool ok = false;
    const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
    if (!ok || !qIsFinite(d))
        return fallback;
    // Clamping to ±1e6 before qRound keeps the rounded value well inside int.
    return qBound(low, qRound(qBound(-1e6, d, 1e6)), high);
}

QString yesNo(bool done) { return done ? QStringLiteral("Yes") : QStringLiteral("No"); }

void bindDraft(Query &q, const TodoDraft &d)
{
    // The description is cut to 255 characters and its first letter raised; priority is clamped to
    // 1..99. flag, percento and codtod are left for the caller to bind.
    q.setText(QStringLiteral("id"), TodoStore::descriptionToStore(d.description));
    q.setText(QStringLiteral("note"), d.note);
    q.setInt(QStringLiteral("priority"), qBound(TodoStore::PriorityMin, d.priority, TodoStore::PriorityMax));
    q.setText(QStringLiteral("allegato"), d.attachment);
    q.setText(QStringLiteral("ricerca"), d.search);
    q.setText(QStringLiteral("gruppo"), d.group);
}

void addGroup(Database &db, const QString &group)
{
    // An empty group is not registered.
    if (!group.isEmpty())
        groups::addGroupIfMissing(db, groups::List, group);
}
} // namespace

int TodoItem::percent() const { return wholeInRange(percento, 0, 100, 0); }

int TodoItem::priorityValue() const
{
    return wholeInRange(priority, TodoStore::PriorityMin, TodoStore::PriorityMax, TodoStore::PriorityDefault);
}

TodoItem TodoItem::fromRow(const QStringList &fields, const QVector<QVariant> &values)
{
    TodoItem t;
    // Column names match in any case; extra columns are ignored, missing ones keep their defaults,
    // and the shorter of the two lists sets the end.
    for (int i = 0; i < fields.size() && i < values.size(); ++i) {
        const QString f = fields.at(i).toLower();
        const QVariant &v = values.at(i);
        if (f == QLatin1String("codtod"))
            t.codtod = v.toLongLong();
        else if (f == QLatin1String("id"))
            t.id = Query::toText(v);
        else if (f == QLatin1String("note"))
            t.note = Query::toText(v);
        else if (f == QLatin1String("priority"))
            t.priority = v;
        else if (f == QLatin1String("flag"))
            t.flag = Query::toText(v);
        else if (f == QLatin1String("percento"))
            t.percento = v;
        else if (f == QLatin1String("allegato"))
            t.allegato = Query::toText(v);
        else if (f == QLatin1String("ricerca"))
            t.ricerca = Query::toText(v);
        else if (f == QLatin1String("gruppo"))
            t.gruppo = Query::toText(v);
    }
    return t;
}

QString TodoStore::problem(const TodoDraft &d)
{
    // Checks run in this order and only the first failure is reported; a description of spaces
    // alone counts as empty.
    if (d.description.trimmed().isEmpty())
        return QStringLiteral("La descrizione del compito è vuota.");
    if (d.description.size() > DescriptionMax)
        return QStringLiteral("La descrizione supera %1 caratteri.").arg(DescriptionMax);
    if (d.group.size() > GroupMax)
        return QStringLiteral("Il gruppo supera %1 caratteri.").arg(GroupMax);
    if (d.search.size() > SearchMax)
        return QStringLiteral("La ricerca del contatto supera %1 caratteri.").arg(SearchMax);
    if (d.priority < PriorityMin || d.priority > PriorityMax)
        return QStringLiteral("Priorità non valida: %1 (da %2 a %3).").arg(d.priority).arg(PriorityMin).arg(PriorityMax);
    if (d.percent < 0 || d.percent > 100)
        return QStringLiteral("Percentuale non valida: %1 (da 0 a 100).").arg(d.percent);
    return {};
}

QString TodoStore::descriptionToStore(const QString &typed)
{
    // Cut first, then the first letter raised, so the result never exceeds DescriptionMax.
    return upperFirstAscii(typed.left(DescriptionMax));
}

std::optional<TodoItem> TodoStore::find(qint64 codtod)
{
    Query q(m_db);
    q.add(QStringLiteral("SELECT * FROM VLtod63 WHERE codtod = :codtod"));
    q.setInt(QStringLiteral("codtod"), codtod);
    q.open();
    // No row for that codtod gives nothing; only the first row is read.
    if (q.isEmpty())
        return std::nullopt;
    return TodoItem::fromRow(q.fieldNames(), q.rowValues(0));
}

qint64 TodoStore::insert(const TodoDraft &draft)
{
    qint64 key = 0;
    inTransaction(m_db, [&] {
        Query q(m_db);
        q.add(QStringLiteral("INSERT INTO VLtod63"));
        q.add(QStringLiteral("(id,note,priority,flag,percento,allegato,ricerca,gruppo)"));
        q.add(QStringLiteral("values (:id,:note,:priority,:flag,:percento,:allegato,:ricerca,:gruppo)"));
        bindDraft(q, draft);
        // A new item is always open at 0 %, whatever done and percent the draft holds.
        q.setText(QStringLiteral("flag"), yesNo(false));
        q.setInt(QStringLiteral("percento"), 0);
        q.exec();
        // The new key is taken right after exec, before the group and identity writes, and becomes
        // both the return value and the identity's key.
        key = q.lastInsertId();
        addGroup(m_db, draft.group);
        // Its own identity from the start, for the calendars it may go to.
        UidStore(m_db).issue(UidStore::Section::Todo, key);
    });
    return key;
}

bool TodoStore::update(qint64 codtod, const TodoDraft &draft)
{
    bool found = false;
    inTransaction(m_db, [&] {
        Query q(m_db);
        q.add(QStringLiteral("UPDATE VLtod63"));
        q.add(QStringLiteral("SET id = :id, note = :note, priority = :priority, flag = :flag,"));
        q.add(QStringLiteral("    percento = :percento, allegato = :allegato, ricerca = :ricerca, gruppo = :gruppo"));
        q.add(QStringLiteral("WHERE codtod = :codtod"));
        bindDraft(q, draft);
        q.setText(QStringLiteral("flag"), yesNo(draft.done));
        q.setInt(QStringLiteral("percento"), qBound(0, draft.percent, 100));
        q.setInt(QStringLiteral("codtod"), codtod);
        q.exec();
        // No row with that codtod affects nothing: the caller learns the item is gone and the
        // group is not registered.
        found = q.rowsAffected() > 0;
        if (found)
            addGroup(m_db, draft.group);
    });
    return found;
}

std::optional<bool> TodoStore::toggleDone(qint64 codtod)
{
    // One statement reads and writes the flag, so that another program
    // switching the same item at the same time cannot be half-undone.
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLtod63"));
    // Both CASE expressions test flag as it was before this update (standard SQL evaluates SET
    // against the old row), so "No" becomes "Yes" at 100 and any other value becomes "No" at 0.
    q.add(QStringLiteral("SET flag = CASE WHEN flag = 'No' THEN 'Yes' ELSE 'No' END,"));
    q.add(QStringLiteral("    percento = CASE WHEN flag = 'No' THEN 100 ELSE 0 END"));
    q.add(QStringLiteral("WHERE codtod = :codtod"));
    q.setInt(QStringLiteral("codtod"), codtod);
    q.exec();
    if (q.rowsAffected() == 0)
        return std::nullopt;
    // Reading back reports what is stored; an item deleted in between gives nothing.
    const auto item = find(codtod);
    return item ? std::optional<bool>(item->done()) : std::nullopt;
}

bool TodoStore::remove(qint64 codtod)
{
    Query q(m_db);
    q.add(QStringLiteral("DELETE"));
    q.add(QStringLiteral("FROM VLtod63"));
    q.add(QStringLiteral("WHERE codtod = :codtod"));
    q.setInt(QStringLiteral("codtod"), codtod);
    q.exec();
    return q.rowsAffected() > 0;
}

qint64 TodoStore::duplicate(qint64 codtod)
{
    // The copy goes through the accessors: a NULL priority becomes 5 and a fractional percentage
    // is rounded, while flag is copied as stored and gruppo not at all.
    const auto item = find(codtod);
    if (!item)
        return 0;
    Query q(m_db);
    q.add(QStringLiteral("INSERT INTO VLtod63"));
    q.add(QStringLiteral("(id,note,priority,flag,percento,allegato,ricerca)"));
    q.add(QStringLiteral("values (:id,:note,:priority,:flag,:percento,:allegato,:ricerca)"));
    q.setText(QStringLiteral("id"), item->id);
    q.setText(QStringLiteral("note"), item->note);
    q.setInt(QStringLiteral("priority"), item->priorityValue());
    q.setText(QStringLiteral("flag"), item->flag);
    q.setInt(QStringLiteral("percento"), item->percent());
    q.setText(QStringLiteral("allegato"), item->allegato);
    q.setText(QStringLiteral("ricerca"), item->ricerca);
    qint64 key = 0;
    // The statement is built and bound outside; only its execution and the identity issue run
    // inside the transaction.
    inTransaction(m_db, [&] {
        q.exec();
        key = q.lastInsertId();
        UidStore(m_db).issue(UidStore::Section::Todo, key); // a copy is another item
    });
    return key;
}

} // namespace vk
