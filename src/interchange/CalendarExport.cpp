#include "interchange/CalendarExport.h"
#include "platform/Clock.h"

#include "agenda/AppointmentDays.h"
#include "interchange/CalendarUids.h"
#include "interchange/EventExpansion.h"
#include "interchange/IcalSupport.h"
#include "agenda/TimeText.h"
#include "store/Database.h"
#include "store/Query.h"

#include <QDateTime>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace vk {

namespace {

struct Row {
    qint64 codimp = 0;
    Kind kind = Kind::OneShot;
    QString id, note, dayofweek, dayofmonth, allegato;
    std::optional<QTime> from, to;
    QDate datefull, scadenza;
    bool anticipa = false, sospeso = false, flagscad = false;
};

bool isMarker(const QString &s) { return s == QLatin1String("PA") || s == QLatin1String("DI"); }

QList<Row> readRows(Database &db, const CalendarExportOptions &o)
{
    QStringList flags;
    for (Kind k : o.kinds)
        flags << QStringLiteral("'%1'").arg(flagText(k)); // fixed codes of the program
    QList<Row> rows;
    if (flags.isEmpty())
        return rows;
    Query q(db);
    q.add(QStringLiteral("SELECT * FROM VLarc66 WHERE flag IN (%1)").arg(flags.join(QLatin1Char(','))));
    if (!o.includeSuspended)
        q.add(QStringLiteral("AND (sospeso <> 'Y' or sospeso is null)"));
    q.add(QStringLiteral("ORDER BY codimp"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        Row r;
        r.codimp = q.integer(QStringLiteral("codimp"));
        kindOfFlag(q.text(QStringLiteral("flag")), &r.kind);
        r.id = q.text(QStringLiteral("id"));
        r.note = q.text(QStringLiteral("note"));
        r.dayofweek = q.text(QStringLiteral("dayofweek"));
        r.dayofmonth = q.text(QStringLiteral("dayofmonth"));
        r.allegato = q.text(QStringLiteral("allegato"));
        r.from = timetext::parse(q.text(QStringLiteral("orario")));
        if (r.from)
            r.to = timetext::parse(q.text(QStringLiteral("orario2")));
        r.datefull = q.date(QStringLiteral("datefull"));
        r.scadenza = q.date(QStringLiteral("scadenza"));
        r.anticipa = q.text(QStringLiteral("anticipa")) == QLatin1String("Y");
        r.sospeso = q.text(QStringLiteral("sospeso")) == QLatin1String("Y");
        r.flagscad = q.text(QStringLiteral("flagscad")) == QLatin1String("Y");
        rows << r;
    }
    return rows;
}

// Line breaks of any origin as iCalendar text keeps them.
QString plainLines(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

bool isWebAddress(const QString &s)
{
    for (const char *scheme : {"http://", "https://", "ftp://"})
        if (s.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

// What the VEVENT of one appointment says about its days.
struct Shape {
    QDate start;                 // DTSTART
    QDate lastAllDay;            // all-day events: the last day of the first occurrence
    icalrecurrencetype_frequency freq = ICAL_NO_RECURRENCE;
    int interval = 1;
    QDate until;                 // last day of the rule, invalid when endless
};

class EventWriter {
public:
    EventWriter(const CalendarExportOptions &o, icaltimezone *zone) : m_options(o), m_zone(zone) {}

    icalcomponent *event(const Row &r, const Shape &s, const QString &uid) const
    {
        icalcomponent *ev = icalcomponent_new_vevent();
        icalcomponent_add_property(ev, icalproperty_new_uid(ical::utf8(uid).constData()));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
        icalcomponent_add_property(ev, icalproperty_new_summary(ical::utf8(plainLines(r.id)).constData()));
        if (!r.note.isEmpty())
            icalcomponent_add_property(ev, icalproperty_new_description(ical::utf8(plainLines(r.note)).constData()));
        icalcomponent_add_property(ev, icalproperty_new_categories(ical::utf8(kindInfo(r.kind).sectionCaption).constData()));
        if (r.from) {
            icalcomponent_set_dtstart(ev, at(s.start, *r.from));
            if (r.to) {
                const QDate endDay = *r.to > *r.from ? s.start : s.start.addDays(1);
                icalcomponent_set_dtend(ev, at(endDay, *r.to));
            }
        } else {
            icalcomponent_set_dtstart(ev, ical::dateValue(s.start));
            icalcomponent_set_dtend(ev, ical::dateValue(qMax(s.lastAllDay, s.start).addDays(1)));
        }
        if (s.freq != ICAL_NO_RECURRENCE) {
            icalrecurrencetype rule;
            icalrecurrencetype_clear(&rule);
            rule.freq = s.freq;
            rule.interval = short(s.interval);
            if (s.until.isValid())
                rule.until = untilValue(s.until, r.from.has_value());
            icalcomponent_add_property(ev, icalproperty_new_rrule(rule));
        }
        if (isWebAddress(r.allegato)) {
            icalattach *a = icalattach_new_from_url(ical::utf8(r.allegato).constData());
            icalcomponent_add_property(ev, icalproperty_new_attach(a));
            icalattach_unref(a);
        }
        // The organizer rings at the start time of every active appointment
        // that has one, and announces the flagged ones days ahead.
        if (r.from && !r.sospeso)
            icalcomponent_add_component(ev, alarm(r.id, 0));
        if (r.anticipa)
            icalcomponent_add_component(ev, alarm(r.id, -m_options.advanceDays));
        return ev;
    }

    // One more day of the appointment, or one less, as RDATE or EXDATE.
    void addDate(icalcomponent *ev, icalproperty_kind kind, const QDate &day, const Row &r) const
    {
        const icaltimetype t = r.from ? at(day, *r.from) : ical::dateValue(day);
        icalproperty *p = nullptr;
        if (kind == ICAL_EXDATE_PROPERTY) {
            p = icalproperty_new_exdate(t);
        } else {
            icaldatetimeperiodtype v;
            v.time = t;
            v.period = icalperiodtype_null_period();
            p = icalproperty_new_rdate(v);
        }
        if (!t.is_date && t.zone && !icaltime_is_utc(t))
            icalproperty_add_parameter(p, icalparameter_new_tzid(icaltimezone_get_tzid(m_zone)));
        icalcomponent_add_property(ev, p);
    }

private:
    icaltimetype at(const QDate &day, const QTime &time) const
    {
        return ical::dateTimeValue(day, time, m_zone);
    }

    icaltimetype untilValue(const QDate &day, bool timed) const
    {
        if (!timed)
            return ical::dateValue(day);
        if (!m_zone) { // floating times: a floating end of the day
            icaltimetype t = ical::dateTimeValue(day, QTime(23, 59), nullptr);
            t.second = 59;
            return t;
        }
        return ical::endOfLocalDayUtc(day);
    }

    static icalcomponent *alarm(const QString &text, int days)
    {
        icalcomponent *a = icalcomponent_new_valarm();
        icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(a, icalproperty_new_description(ical::utf8(plainLines(text)).constData()));
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(days * 86400);
        icalcomponent_add_property(a, icalproperty_new_trigger(trigger));
        return a;
    }

    const CalendarExportOptions &m_options;
    icaltimezone *m_zone;
};

// The rule of the organizer's kind, as close as iCalendar comes.
Shape shapeOf(const Row &r)
{
    Shape s;
    s.start = r.datefull;
    if (r.flagscad && r.kind != Kind::OneShot)
        s.until = r.scadenza;
    switch (r.kind) {
    case Kind::OneShot:
        if (r.dayofweek == QLatin1String("T")) {
            s.freq = ICAL_DAILY_RECURRENCE;
        } else if (r.flagscad && r.scadenza > r.datefull) {
            if (r.from) {
                s.freq = ICAL_DAILY_RECURRENCE;
                s.until = r.scadenza;
            } else {
                s.lastAllDay = r.scadenza;
            }
        }
        break;
    case Kind::Yearly:
        s.freq = ICAL_YEARLY_RECURRENCE;
        s.interval = isMarker(r.dayofweek) ? 2 : 1;
        break;
    case Kind::Monthly:
        s.freq = ICAL_MONTHLY_RECURRENCE;
        s.interval = isMarker(r.dayofweek) ? 2 : 1;
        break;
    case Kind::Weekly:
        s.freq = ICAL_WEEKLY_RECURRENCE;
        s.interval = isMarker(r.dayofmonth) ? 2 : 1;
        break;
    }
    return s;
}

struct Corrections {
    QList<QDate> exdates; // days the rule gives and the agenda does not
    QList<QDate> rdates;  // days the agenda shows and the rule does not
};

// The differences between an event's expansion and the agenda's days over
// the exact range.
Corrections correctionsOf(icalcomponent *ev, const QSet<QDate> &days, const QDate &first, const QDate &last,
                          const ical::ZoneResolver &zones)
{
    Corrections c;
    const ical::Expansion occ = ical::EventExpansion(ev, zones).expand(first, last, 100000);
    QSet<QDate> calendarDays;
    for (const ical::Occurrence &o : occ.occurrences) {
        if (o.firstDay == o.lastDay && o.firstDay >= first && !days.contains(o.firstDay))
            c.exdates << o.firstDay;
        else
            calendarDays.insert(o.firstDay);
        for (QDate d = o.firstDay.addDays(1); d <= o.lastDay; d = d.addDays(1))
            calendarDays.insert(d);
    }
    for (const QDate &d : days)
        if (!calendarDays.contains(d))
            c.rdates << d;
    std::sort(c.rdates.begin(), c.rdates.end());
    return c;
}

QString describe(const Row &r)
{
    return QStringLiteral("%1 \"%2\"").arg(kindInfo(r.kind).sectionCaption, r.id);
}

} // namespace

CalendarExport::CalendarExport(Database &db, CalendarExportOptions options)
    : m_db(db), m_options(std::move(options))
{
    if (!m_options.today.isValid())
        m_options.today = SystemClock::instance().today();
}

bool CalendarExport::parseKinds(const QString &text, QList<Kind> *kinds)
{
    kinds->clear();
    for (const QString &raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString w = raw.trimmed().toLower();
        Kind k;
        if (w == QLatin1String("oneshot") || w == QLatin1String("o"))
            k = Kind::OneShot;
        else if (w == QLatin1String("yearly") || w == QLatin1String("y"))
            k = Kind::Yearly;
        else if (w == QLatin1String("monthly") || w == QLatin1String("m"))
            k = Kind::Monthly;
        else if (w == QLatin1String("weekly") || w == QLatin1String("w"))
            k = Kind::Weekly;
        else
            return false;
        if (!kinds->contains(k))
            kinds->append(k);
    }
    return !kinds->isEmpty();
}

CalendarExportResult CalendarExport::build(const Progress &progress)
{
    ical::init();
    CalendarExportResult result;
    const QList<Row> rows = readRows(m_db, m_options);
    const QDate first = m_options.today;
    const QDate last = first.addYears(ExactYears);

    QList<qint64> keys;
    for (const Row &r : rows)
        keys << r.codimp;
    QHash<qint64, QSet<QDate>> programDays;
    {
        AppointmentDays days(m_db, first, last);
        programDays = days.of(keys);
    }
    // Each appointment goes out under its own UID: the one it came with from
    // another calendar, else a random one issued now and kept.
    CalendarUids uids(m_db);
    const QHash<qint64, QString> uidOf = m_options.rememberUids ? uids.issue(keys) : uids.peek(keys);

    icaltimezone *zone = ical::localZone();
    ical::Component cal(icalcomponent_new_vcalendar());
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Velmora//Velmora Organizer//IT"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(cal.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    icalproperty *name = icalproperty_new_x("Velmora Organizer");
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(cal.get(), name);
    // The local zone, when some time is written in it, before the events.
    const bool zoneUsed = zone && zone != icaltimezone_get_utc_timezone()
                          && std::any_of(rows.cbegin(), rows.cend(), [](const Row &r) { return r.from.has_value(); });
    if (zoneUsed)
        icalcomponent_add_component(cal.get(), icalcomponent_new_clone(icaltimezone_get_component(zone)));
    const ical::ZoneResolver zones(nullptr);
    const EventWriter writer(m_options, zone);

    for (int i = 0; i < rows.size(); ++i) {
        if (progress && !progress(i, int(rows.size()))) {
            result.cancelled = true;
            result.ics.clear();
            return result;
        }
        const Row &r = rows.at(i);
        if (!r.datefull.isValid()) {
            result.skipped << QStringLiteral("%1: data non valida, non esportato").arg(describe(r));
            continue;
        }
        const QSet<QDate> days = programDays.value(r.codimp);
        Shape shape = shapeOf(r);
        if (r.kind != Kind::OneShot) {
            // The event starts on the first day the agenda shows it: the start
            // date when the agenda shows it then, else its first day ahead.
            const QDate firstAhead = days.isEmpty() ? QDate() : *std::min_element(days.cbegin(), days.cend());
            const bool startShown = r.datefull >= first && r.datefull <= last
                                        ? days.contains(r.datefull)
                                        : AppointmentDays::fallsOn(m_db, r.codimp, r.datefull);
            if (startShown && (!firstAhead.isValid() || r.datefull <= firstAhead))
                shape.start = r.datefull;
            else if (firstAhead.isValid())
                shape.start = firstAhead;
            else {
                result.skipped << QStringLiteral("%1: non cade in nessun giorno, non esportato").arg(describe(r));
                continue;
            }
        }
        // Where the calendar's rule and the agenda part, the event says so
        // with EXDATE and RDATE.
        const QString uid = uidOf.value(r.codimp);
        ical::Component ev(writer.event(r, shape, uid));
        const Corrections fix = correctionsOf(ev.get(), days, first, last, zones);
        for (const QDate &d : fix.exdates)
            writer.addDate(ev.get(), ICAL_EXDATE_PROPERTY, d, r);
        for (const QDate &d : fix.rdates)
            writer.addDate(ev.get(), ICAL_RDATE_PROPERTY, d, r);
        icalcomponent_add_component(cal.get(), ev.release());
        result.uids << qMakePair(uid, r.codimp);
        ++result.events;
    }
    char *text = icalcomponent_as_ical_string_r(cal.get());
    result.ics = QByteArray(text);
    icalmemory_free_buffer(text);
    if (progress)
        progress(int(rows.size()), int(rows.size()));
    return result;
}

bool CalendarExport::writeFile(const QString &path, CalendarExportResult *result, QString *error,
                               const Progress &progress)
{
    *result = build(progress);
    if (result->cancelled)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(result->ics) != result->ics.size() || !file.commit()) {
        *error = QStringLiteral("Non riesco a scrivere il file \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace vk
