/*
 * Turns appointments into standalone iCalendar objects and back, carrying the columns only the
 * organizer reads in an X-VELMORA-LOCALE property holding base64url-encoded JSON. build exports
 * each appointment through CalendarExport, wraps its VEVENT in its own VCALENDAR (with the local
 * zone when a TZID appears) and attaches that property. apply imports one object through
 * CalendarImport, then writes the decoded values back onto the single resulting appointment when
 * its flag still matches. birthdayContact and withoutNeverDone only read or trim the same
 * property.
 */
#include "interchange/CalendarObjects.h"

#include "agenda/AppointmentKind.h"
#include "interchange/CalendarExport.h"
#include "interchange/CalendarImport.h"
#include "interchange/IcalSupport.h"
#include "platform/Clock.h"
#include "store/Database.h"
#include "store/Query.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace vk::calendarobjects {

namespace {

// build writes this name and apply, birthdayContact and withoutNeverDone search for it, so all of
// them must agree on it.
const char *const LocalProperty = "X-VELMORA-LOCALE";

// The columns only the organizer reads, and for which kinds ("" all).
struct LocalColumn {
    const char *name;
    const char *kinds;
};
constexpr LocalColumn LocalColumns[] = {
    {"ricerca", ""}, {"fatto", ""}, {"flagfatto", ""}, {"sospeso", ""},
    {"dayofweek", "O"},  // "delete after its day" (never the daily torment: RRULE carries it)
    {"dayofmonth", "Y"}, // the yearly start-year flag
};

// An empty kinds string matches every flag; otherwise the flag must occur in it, e.g. "dayofmonth"
// (kinds "Y") applies to a "Y" row but not an "O" row.
bool columnFor(const LocalColumn &c, const QString &flag)
{
    return !*c.kinds || QString::fromLatin1(c.kinds).contains(flag);
}

// Gives, per wanted codimp, its flag plus the LocalColumns that flag takes, all as text; a code
// with no VLarc66 row gets no entry.
QHash<qint64, QJsonObject> localValues(Database &db, const QList<qint64> &codimps, const ContactUid &contactUid)
{
    QHash<qint64, QJsonObject> out;
    const QSet<qint64> wanted(codimps.cbegin(), codimps.cend());
    Query q(db);
    q.add(QStringLiteral("SELECT codimp, flag, ricerca, fatto, flagfatto, sospeso, dayofweek, dayofmonth, dayindex FROM VLarc66"));
    q.open();
    // Every VLarc66 row is read, and the set lookup drops those outside codimps.
    for (q.first(); !q.eof(); q.next()) {
        const qint64 code = q.integer(QStringLiteral("codimp"));
        if (!wanted.contains(code))
            continue;
        const QString flag = q.text(QStringLiteral("flag"));
        QJsonObject o{{QStringLiteral("flag"), flag}};
        for (const LocalColumn &c : LocalColumns) {
            const QString col = QString::fromLatin1(c.name);
            if (!columnFor(c, flag))
                continue;
            // A "T" here is never stored, so apply never receives it and cannot overwrite what the
            // imported rule set.
            if (col == QLatin1String("dayofweek") && q.text(col) == QLatin1String("T"))
                continue;
            o.insert(col, q.text(col));
        }
        // Only for flag "Y" is a positive dayindex passed to the callback as a contact code, and
        // only when a callback was given.
        if (const qint64 codcon = q.integer(QStringLiteral("dayindex")); flag == QLatin1String("Y") && codcon > 0 && contactUid)
            o.insert(QStringLiteral("contatto"), contactUid(codcon));
        out.insert(code, o);
    }
    return out;
}

QByteArray encoded(const QJsonObject &o)
{
    // Base64url output holds no commas, semicolons or line breaks, so the value needs no iCalendar
    // escaping.
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toBase64(QByteArray::Base64UrlEncoding);
}

QJsonObject decoded(const char *text)
{
    // Text that does not decode to a JSON object yields an empty QJsonObject rather than an error.
    const QByteArray json = QByteArray::fromBase64(QByteArray(text), QByteArray::Base64UrlEncoding);
    return QJsonDocument::fromJson(json).object();
}

// The event of a parsed object (a VCALENDAR holding it, or itself).
icalcomponent *eventOf(const ical::Component &cal)
{
    // A failed parse gives a null component, and every caller then treats the object as having no
    // event.
    if (!cal)
        return nullptr;
    return icalcomponent_isa(cal.get()) == ICAL_VEVENT_COMPONENT
               ? cal.get()
               : icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
}

// What the organizer's other copy sent of its own values; empty when the
// event carries none.
std::optional<QJsonObject> localOf(icalcomponent *ev)
{
    // The first property with this name wins; any later ones are ignored.
    for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY))
        if (qstrcmp(icalproperty_get_x_name(p), LocalProperty) == 0)
            return decoded(icalproperty_get_x(p));
    return std::nullopt;
}

} // namespace

// No codes give an empty Built; a code the exporter has no event for, or whose wrapped text fails
// to parse, is left out of both maps.
Built build(Database &db, const QList<qint64> &codimps, const QDate &today, int advanceDays,
            const ContactUid &contactUid)
{
    Built built;
    if (codimps.isEmpty())
        return built;
    ical::init();
    CalendarExportOptions options;
    options.today = today;
    options.advanceDays = advanceDays;
    options.rememberUids = false;
    CalendarExport exporter(db, SystemClock::instance(), options);
    const QHash<qint64, QJsonObject> local = localValues(db, codimps, contactUid);
    // The local zone, for the events whose times name it.
    QByteArray zone;
    // When the local zone is unknown or UTC, zone stays empty and no VTIMEZONE is added.
    if (icaltimezone *z = ical::localZone(); z && z != icaltimezone_get_utc_timezone()) {
        // The buffer from the _r call belongs to the caller, hence the explicit free after
        // copying.
        char *text = icalcomponent_as_ical_string_r(icaltimezone_get_component(z));
        zone = QByteArray(text);
        icalmemory_free_buffer(text);
    }
    for (qint64 code : codimps) {
        const std::optional<QByteArray> event = exporter.event(code);
        if (!event)
            continue;
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Velmora Organizer//IT\r\n"
                          "CALSCALE:GREGORIAN\r\n";
        // The zone is added only for events naming a TZID, e.g. an all-day or UTC event gets none.
        if (event->contains("TZID="))
            text += zone;
        text += *event + "END:VCALENDAR\r\n";
        ical::Component one(icalparser_parse_string(text.constData()));
        icalcomponent *ev = one ? icalcomponent_get_first_component(one.get(), ICAL_VEVENT_COMPONENT) : nullptr;
        if (!ev)
            continue;
        // local.value gives an empty object for a code without a row, so every built event still
        // carries the property.
        icalproperty *x = icalproperty_new_x(encoded(local.value(code)).constData());
        icalproperty_set_x_name(x, LocalProperty);
        icalcomponent_add_property(ev, x);
        char *out = icalcomponent_as_ical_string_r(one.get());
        built.objects.insert(code, QByteArray(out));
        icalmemory_free_buffer(out);
        // The UID is read back from the parsed event, so it matches the text stored in objects.
        built.uids.insert(code, ical::text(icalcomponent_get_uid(ev)));
    }
    return built;
}

// On every early return codimp stays unset and remark tells why; the local values are applied only
// after a clean single-appointment import.
Applied apply(Database &db, const QByteArray &object, const QDate &today)
{
    Applied applied;
    CalendarImportOptions options;
    options.today = today;
    const CalendarImportReport report = CalendarImport(db, SystemClock::instance(), options).importData(object);
    if (report.refused || report.events.size() != 1) {
        applied.remark = report.refused ? report.refusal : QStringLiteral("oggetto senza un evento");
        return applied;
    }
    const ImportedEvent &e = report.events.first();
    applied.remark = e.remark;
    // An expanded event becomes several one-shot appointments, which cannot share one set of local
    // values.
    if ((e.outcome != ImportedEvent::Outcome::Imported && e.outcome != ImportedEvent::Outcome::Updated)
        || e.codimps.size() != 1)
        return applied;
    applied.codimp = e.codimps.first();

    // What only the organizer knows, as its other copy sent it.
    ical::init();
    // The object is parsed again because the import report carries none of the event's properties.
    const ical::Component cal(icalparser_parse_string(object.constData()));
    icalcomponent *ev = eventOf(cal);
    const std::optional<QJsonObject> local = ev ? localOf(ev) : std::nullopt;
    if (!local)
        return applied;
    const QJsonObject &o = *local;
    Query kindQuery(db);
    kindQuery.add(QStringLiteral("SELECT flag, dayofweek FROM VLarc66 WHERE codimp = :codimp"));
    kindQuery.setInt(QStringLiteral("codimp"), applied.codimp);
    kindQuery.open();
    const QString flag = kindQuery.text(QStringLiteral("flag"));
    if (o.value(QStringLiteral("flag")).toString() != flag)
        return applied; // another calendar changed its kind: the local values no longer fit
    // Set even when "contatto" is absent, giving an empty string.
    applied.contactUid = o.value(QStringLiteral("contatto")).toString();
    for (const LocalColumn &c : LocalColumns) {
        const QString col = QString::fromLatin1(c.name);
        // Only keys present in the object are written; any other column keeps its current value.
        if (!columnFor(c, flag) || !o.contains(col))
            continue;
        // The daily torment comes with the event's own rule.
        if (col == QLatin1String("dayofweek") && kindQuery.text(col) == QLatin1String("T"))
            continue;
        Query q(db);
        // col is one of the fixed names above, never outside text.
        q.add(QStringLiteral("UPDATE VLarc66 SET %1 = :value WHERE codimp = :codimp").arg(col));
        // Values go back as text, the form localValues read them in.
        q.setText(QStringLiteral("value"), o.value(col).toString());
        q.setInt(QStringLiteral("codimp"), applied.codimp);
        q.exec();
    }
    return applied;
}

// Returns the contact UID only for an object whose local values have flag "Y"; no event, no
// property or another flag gives an empty string.
QString birthdayContact(const QByteArray &object)
{
    ical::init();
    const ical::Component cal(icalparser_parse_string(object.constData()));
    icalcomponent *ev = eventOf(cal);
    const std::optional<QJsonObject> local = ev ? localOf(ev) : std::nullopt;
    if (!local || local->value(QStringLiteral("flag")).toString() != QLatin1String("Y"))
        return {};
    return local->value(QStringLiteral("contatto")).toString();
}

// Drops "fatto" and "flagfatto" from the local values unless flagfatto is "Y", in which case the
// object is returned unchanged.
QByteArray withoutNeverDone(const QByteArray &object)
{
    ical::init();
    const ical::Component cal(icalparser_parse_string(object.constData()));
    icalcomponent *ev = eventOf(cal);
    if (!ev)
        return object;
    for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(p), LocalProperty) != 0)
            continue;
        QJsonObject o = decoded(icalproperty_get_x(p));
        if (o.value(QStringLiteral("flagfatto")).toString() == QLatin1String("Y"))
            return object;
        o.remove(QStringLiteral("fatto"));
        o.remove(QStringLiteral("flagfatto"));
        icalproperty_set_x(p, encoded(o).constData());
        break;
    }
    // The result is re-serialized even when no property was found, so its text may differ in form
    // from the input.
    char *text = icalcomponent_as_ical_string_r(cal.get());
    const QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

} // namespace vk::calendarobjects
