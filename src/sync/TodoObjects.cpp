// To-dos as VTODO objects: description SUMMARY, note DESCRIPTION, group
// CATEGORIES, percent PERCENT-COMPLETE, done STATUS:COMPLETED with
// COMPLETED; the priority 1-99 (1 first) as PRIORITY 1-9 and exactly in
// X-VELMORA-PRIORITA; the contact search and the attachment, which only the
// organizer reads, in X-VELMORA-LOCALE.

#include "sync/SyncObjects.h"

#include "interchange/IcalSupport.h"
#include "store/Uids.h"
#include "todo/TodoStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vk::sync {

namespace {

// The exact 1-99 priority travels in this X property, because PRIORITY holds only 1-9 and scaling
// back from it cannot recover the finer value.
const char *const PriorityProperty = "X-VELMORA-PRIORITA";
// Holds the search text and the attachment as Base64url-encoded compact JSON with the keys
// "ricerca" and "allegato".
const char *const LocalProperty = "X-VELMORA-LOCALE";

// Clamps to 1-99, then scales linearly onto 1-9: 1 gives 1, 50 gives 1 + lround(49 * 8 / 98 = 4) =
// 5, and 99 gives 9.
int icalPriority(int p) { return 1 + int(std::lround((qBound(1, p, 99) - 1) * 8.0 / 98.0)); }
// The reverse scaling, from 1-9 onto 1-99: 5 gives 1 + 4 * 12.25 = 50, and 2 gives 1 +
// lround(12.25) = 13. So a stored 10 goes out as 2 and, without the X property, would come back as
// 13.
int organizerPriority(int ical) { return 1 + int(std::lround((qBound(1, ical, 9) - 1) * 98.0 / 8.0)); }

// libical creates an X property from its value alone, so the name is set on it afterwards.
void addX(icalcomponent *c, const char *name, const QByteArray &value)
{
    icalproperty *p = icalproperty_new_x(value.constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

// Returns the value of the first X property with this name, or an empty array. Callers treat empty
// as absent: toInt then fails, and the Base64 decodes to no JSON object.
QByteArray xValue(icalcomponent *c, const char *name)
{
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY))
        if (qstrcmp(icalproperty_get_x_name(p), name) == 0)
            return QByteArray(icalproperty_get_x(p));
    return {};
}

// Builds a complete VCALENDAR text holding one VTODO. The item's id field becomes the SUMMARY, and
// DTSTAMP is the current UTC time.
QByteArray todoObject(const TodoItem &t, const QString &uid)
{
    ical::init();
    ical::Component cal(icalcomponent_new_vcalendar());
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Velmora//Velmora Organizer//IT"));
    icalcomponent *todo = icalcomponent_new_vtodo();
    icalcomponent_add_property(todo, icalproperty_new_uid(ical::utf8(uid).constData()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(todo, icalproperty_new_summary(ical::utf8(t.id).constData()));
    if (!t.note.isEmpty())
        icalcomponent_add_property(todo, icalproperty_new_description(ical::utf8(t.note).constData()));
    icalcomponent_add_property(todo, icalproperty_new_priority(icalPriority(t.priorityValue())));
    addX(todo, PriorityProperty, QByteArray::number(t.priorityValue()));
    // A done item always reports 100, whatever percent it has stored.
    icalcomponent_add_property(todo, icalproperty_new_percentcomplete(t.done() ? 100 : t.percent()));
    if (t.done()) {
        icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        // COMPLETED carries the time the object is built, not the time the item was marked done.
        icalcomponent_add_property(todo, icalproperty_new_completed(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    } else {
        icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    }
    if (!t.gruppo.isEmpty())
        icalcomponent_add_property(todo, icalproperty_new_categories(ical::utf8(t.gruppo).constData()));
    const QJsonObject local{{QStringLiteral("ricerca"), t.ricerca}, {QStringLiteral("allegato"), t.allegato}};
    // In Base64url the value holds only letters, digits, '-', '_' and '=', so iCalendar text
    // escaping never touches it.
    addX(todo, LocalProperty, QJsonDocument(local).toJson(QJsonDocument::Compact).toBase64(QByteArray::Base64UrlEncoding));
    icalcomponent_add_component(cal.get(), todo);
    // The _r call hands the buffer to the caller, so its text is copied into the QByteArray before
    // the buffer is freed.
    char *text = icalcomponent_as_ical_string_r(cal.get());
    const QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

// Binds the to-do table VLtod63, keyed by codtod, to sync section 'L'. It turns rows into VTODO
// objects and turns objects back into rows.
class TodoObjects : public TableKind {
public:
    explicit TodoObjects(Database &db) : TableKind(db, QStringLiteral("VLtod63"), QStringLiteral("codtod")) {}

    char section() const override { return 'L'; }
    QString caption() const override { return QStringLiteral("Cose da fare"); }
    QByteArray contentType() const override { return QByteArrayLiteral("text/calendar; charset=utf-8"); }
    QString suffix() const override { return QStringLiteral(".ics"); }

    // Codes whose item no longer exists are left out of both maps. A row with no stored UID gets a
    // fresh one, which is reported only through uids and is not stored here. uids must not be
    // null.
    QHash<qint64, QByteArray> objects(const QList<qint64> &codes, QHash<qint64, QString> *uids) override
    {
        QHash<qint64, QByteArray> out;
        TodoStore store(m_db);
        UidStore ids(m_db);
        for (qint64 code : codes) {
            const std::optional<TodoItem> item = store.find(code);
            if (!item)
                continue;
            QString uid = ids.uidOf(UidStore::Section::Todo, code);
            if (uid.isEmpty())
                uid = UidStore::newUid();
            uids->insert(code, uid);
            out.insert(code, todoObject(*item, uid));
        }
        return out;
    }
    qint64 apply(const QByteArray &object, qint64 code) override
    {
        ical::init();
        ical::Component cal(icalparser_parse_string(object.constData()));
        // Accepts either a bare VTODO or a VCALENDAR, from which only the first VTODO is read. Any
        // other input makes the method return 0.
        icalcomponent *todo = !cal ? nullptr
                              : icalcomponent_isa(cal.get()) == ICAL_VTODO_COMPONENT
                                  ? cal.get()
                                  : icalcomponent_get_first_component(cal.get(), ICAL_VTODO_COMPONENT);
        if (!todo)
            return 0;
        TodoDraft d;
        d.description = TodoStore::descriptionToStore(ical::text(icalcomponent_get_summary(todo)));
        if (d.description.isEmpty())
            d.description = QStringLiteral("(senza titolo)");
        d.note = ical::text(icalcomponent_get_description(todo));
        // Only the first CATEGORIES property is read, and it is cut to the group's maximum length.
        if (icalproperty *p = icalcomponent_get_first_property(todo, ICAL_CATEGORIES_PROPERTY))
            d.group = ical::text(icalproperty_get_categories(p)).left(TodoStore::GroupMax);
        const int icalPrio = [&] {
            icalproperty *p = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY);
            return p ? icalproperty_get_priority(p) : 0;
        }();
        bool exact = false;
        const int kept = xValue(todo, PriorityProperty).toInt(&exact);
        // The exact priority is kept only while it still scales to the object's PRIORITY, or while
        // PRIORITY is absent or 0. If another client changed it, for example kept 10 (sent as 2)
        // against PRIORITY 5, the item gets organizerPriority(5) = 50.
        if (exact && kept >= 1 && kept <= 99 && (icalPrio == 0 || icalPriority(kept) == icalPrio))
            d.priority = kept;
        else
            d.priority = icalPrio >= 1 && icalPrio <= 9 ? organizerPriority(icalPrio) : TodoStore::PriorityDefault;
        int percent = 0;
        if (icalproperty *p = icalcomponent_get_first_property(todo, ICAL_PERCENTCOMPLETE_PROPERTY))
            percent = qBound(0, icalproperty_get_percentcomplete(p), 100);
        // Either STATUS:COMPLETED or a bare COMPLETED property marks the item done. A done item
        // whose percent is 0 or absent counts as 100.
        d.done = icalcomponent_get_status(todo) == ICAL_STATUS_COMPLETED
                 || icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY) != nullptr;
        d.percent = d.done && percent == 0 ? 100 : percent;
        // A missing or unreadable X-VELMORA-LOCALE gives an empty object, so the search text and
        // the attachment become empty strings.
        const QJsonObject local = QJsonDocument::fromJson(
            QByteArray::fromBase64(xValue(todo, LocalProperty), QByteArray::Base64UrlEncoding)).object();
        d.search = local.value(QStringLiteral("ricerca")).toString().left(TodoStore::SearchMax);
        d.attachment = local.value(QStringLiteral("allegato")).toString().left(255);

        const QString uid = ical::text(icalcomponent_get_uid(todo));
        UidStore ids(m_db);
        // With no row given, the UID finds the row an earlier sync created. A row that no longer
        // exists is inserted anew, and update then writes the same draft whichever path was taken.
        if (!code && !uid.isEmpty())
            code = ids.rowOf(UidStore::Section::Todo, uid).value_or(0);
        TodoStore store(m_db);
        if (!code || !store.find(code))
            code = store.insert(d);
        store.update(code, d);
        if (!uid.isEmpty())
            ids.keep(UidStore::Section::Todo, code, uid); // a new item has a UID of its own already
        return code;
    }
    void remove(qint64 code) override
    {
        // Also drops the UID mapping, so a later object carrying the same UID creates a new row.
        TodoStore(m_db).remove(code);
        UidStore(m_db).forget(UidStore::Section::Todo, code);
    }
};

} // namespace

std::unique_ptr<ObjectKind> makeTodoKind(Database &db) { return std::make_unique<TodoObjects>(db); }

} // namespace vk::sync
