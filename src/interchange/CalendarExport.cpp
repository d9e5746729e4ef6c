#include "interchange/CalendarExport.h"
#include "platform/Clock.h"

#include "agenda/AppointmentDays.h"
#include "agenda/DayRule.h"
#include "interchange/CalendarUids.h"
#include "interchange/EventExpansion.h"
#include "interchange/IcalSupport.h"
#include "reminders/TimeText.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/RowView.h"

#include <QDateTime>
#include <QBuffer>
#include <QSaveFile>

#include <algorithm>
#include <limits>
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
    DayRule::Stored stored;
};

// Rows read at a time: the memory of an export stays that of a chunk.
constexpr int ChunkRows = 2000;

bool isMarker(const QString &s) { return s == QLatin1String("PA") || s == QLatin1String("DI"); }

// The rows of the chosen kinds, a chunk at a time in the order of their
// keys, each with the stored values the day rule reads.
QString rowStatement(const CalendarExportOptions &o)
{
    QStringList flags;
    for (Kind k : o.kinds)
        flags << QStringLiteral("'%1'").arg(flagText(k)); // fixed codes of the program
    QString sql = QStringLiteral("SELECT codimp, flag, id, note, dayofweek, dayofmonth, allegato, orario, orario2, "
                                 "datefull, scadenza, anticipa, sospeso, flagscad, %1 FROM VLarc66 WHERE flag IN (%2)")
                      .arg(DayRule::columns(), flags.join(QLatin1Char(',')));
    if (!o.includeSuspended)
        sql += QStringLiteral(" AND (sospeso <> 'Y' or sospeso is null)");
    return sql;
}

constexpr int FirstRuleColumn = 14;

Row rowOf(const RowView &v)
{
    Row r;
    r.codimp = v.integer(0);
    kindOfFlag(v.text(1), &r.kind);
    r.id = v.text(2);
    r.note = v.text(3);
    r.dayofweek = v.text(4);
    r.dayofmonth = v.text(5);
    r.allegato = v.text(6);
    r.from = timetext::parse(v.text(7));
    if (r.from)
        r.to = timetext::parse(v.text(8));
    r.datefull = v.date(9);
    r.scadenza = v.date(10);
    r.anticipa = v.text(11) == QLatin1String("Y");
    r.sospeso = v.text(12) == QLatin1String("Y");
    r.flagscad = v.text(13) == QLatin1String("Y");
    r.stored = DayRule::Stored::read(v, FirstRuleColumn);
    return r;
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
    EventWriter(const CalendarExportOptions &o, icaltimezone *zone, const QDateTime &stamp)
        : m_options(o), m_zone(zone), m_stamp(stampOf(stamp))
    {
    }

    icalcomponent *event(const Row &r, const Shape &s, const QString &uid) const
    {
        icalcomponent *ev = icalcomponent_new_vevent();
        icalcomponent_add_property(ev, icalproperty_new_uid(ical::utf8(uid).constData()));
        icalcomponent_add_property(ev, icalproperty_new_dtstamp(m_stamp));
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

    // The moment the file is written, in UTC, to the second.
    static icaltimetype stampOf(const QDateTime &t)
    {
        return icaltime_from_timet_with_zone(t.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    }

    const CalendarExportOptions m_options;
    icaltimezone *m_zone;
    icaltimetype m_stamp;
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
Corrections correctionsOf(icalcomponent *ev, const QList<QDate> &days, const QDate &first, const QDate &last,
                          const ical::ZoneResolver &zones)
{
    Corrections c;
    const ical::Expansion occ = ical::EventExpansion(ev, zones).expand(first, last, 100000);
    QSet<QDate> calendarDays;
    for (const ical::Occurrence &o : occ.occurrences) {
        if (o.firstDay == o.lastDay && o.firstDay >= first && !std::binary_search(days.cbegin(), days.cend(), o.firstDay))
            c.exdates << o.firstDay;
        else
            calendarDays.insert(o.firstDay);
        for (QDate d = o.firstDay.addDays(1); d <= o.lastDay; d = d.addDays(1))
            calendarDays.insert(d);
    }
    for (const QDate &d : days)
        if (!calendarDays.contains(d))
            c.rdates << d;
    return c;
}

QString describe(const Row &r)
{
    return QStringLiteral("%1 \"%2\"").arg(kindInfo(r.kind).sectionCaption, r.id);
}

} // namespace

CalendarExport::CalendarExport(Database &db, const Clock &clock, CalendarExportOptions options)
    : m_db(db), m_clock(clock), m_options(std::move(options))
{
    if (!m_options.today.isValid())
        m_options.today = m_clock.today();
}

CalendarExport::~CalendarExport() = default;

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

// What an export keeps while it runs: the days of the exact range and the
// writer of the events.
struct CalendarExport::Session {
    Session(Database &db, const CalendarExportOptions &o, const QDateTime &stamp)
        : rule(o.today, o.today.addYears(ExactYears)), zone(ical::localZone()), zones(nullptr),
          writer(o, zone, stamp), db(db)
    {
    }

    // The agenda's days of the appointment over the range, in order.
    QList<QDate> daysOf(const Row &r)
    {
        QList<QDate> days;
        if (r.stored.plain) {
            const std::vector<int> found = rule.daysOf(r.stored);
            days.reserve(qsizetype(found.size()));
            for (int i : found)
                days << rule.day(i);
            return days;
        }
        if (!odd)
            odd = std::make_unique<AppointmentDays>(db, rule.first(), rule.last());
        const QSet<QDate> set = odd->of(r.codimp);
        days = QList<QDate>(set.cbegin(), set.cend());
        std::sort(days.begin(), days.end());
        return days;
    }

    bool fallsOn(const Row &r, const QDate &date)
    {
        return r.stored.plain ? DayRule::fallsOn(r.stored, date) : AppointmentDays::fallsOn(db, r.codimp, date);
    }

    // The VEVENT of one appointment as text; empty, with the reason in
    // skipped, when it is left out.
    QByteArray event(const Row &r, const QString &uid, QString *skipped)
    {
        if (!r.datefull.isValid()) {
            *skipped = QStringLiteral("%1: data non valida, non esportato").arg(describe(r));
            return {};
        }
        const QDate first = rule.first(), last = rule.last();
        const QList<QDate> days = daysOf(r);
        Shape shape = shapeOf(r);
        if (r.kind != Kind::OneShot) {
            // The event starts on the first day the agenda shows it: the start
            // date when the agenda shows it then, else its first day ahead.
            const QDate firstAhead = days.isEmpty() ? QDate() : days.first();
            const bool startShown = r.datefull >= first && r.datefull <= last
                                        ? std::binary_search(days.cbegin(), days.cend(), r.datefull)
                                        : fallsOn(r, r.datefull);
            if (startShown && (!firstAhead.isValid() || r.datefull <= firstAhead))
                shape.start = r.datefull;
            else if (firstAhead.isValid())
                shape.start = firstAhead;
            else {
                *skipped = QStringLiteral("%1: non cade in nessun giorno, non esportato").arg(describe(r));
                return {};
            }
        }
        // Where the calendar's rule and the agenda part, the event says so
        // with EXDATE and RDATE.
        ical::Component ev(writer.event(r, shape, uid));
        const Corrections fix = correctionsOf(ev.get(), days, first, last, zones);
        for (const QDate &d : fix.exdates)
            writer.addDate(ev.get(), ICAL_EXDATE_PROPERTY, d, r);
        for (const QDate &d : fix.rdates)
            writer.addDate(ev.get(), ICAL_RDATE_PROPERTY, d, r);
        char *text = icalcomponent_as_ical_string_r(ev.get());
        QByteArray out(text);
        icalmemory_free_buffer(text);
        return out;
    }

    DayRule rule;
    icaltimezone *zone;
    const ical::ZoneResolver zones;
    const EventWriter writer;
    Database &db;
    std::unique_ptr<AppointmentDays> odd; // rows the rule does not read
};

std::optional<QByteArray> CalendarExport::event(qint64 codimp, QString *skipped)
{
    ical::init();
    std::optional<Row> row;
    Query q(m_db);
    q.setSql(rowStatement(m_options) + QStringLiteral(" AND codimp = :codimp"));
    q.setInt(QStringLiteral("codimp"), codimp);
    q.scan([&](const RowView &v) { row = rowOf(v); });
    if (!row)
        return std::nullopt;
    CalendarUids uids(m_db);
    const QList<qint64> key{codimp};
    const QString uid = (m_options.rememberUids ? uids.issue(key) : uids.peek(key)).value(codimp);
    if (!m_session)
        m_session = std::make_unique<Session>(m_db, m_options, m_clock.now());
    QString why;
    QByteArray text = m_session->event(*row, uid, &why);
    if (text.isEmpty()) {
        if (skipped)
            *skipped = why;
        return std::nullopt;
    }
    return text;
}

bool CalendarExport::write(QIODevice &out, CalendarExportResult *result, const Progress &progress)
{
    ical::init();
    const QString rows = rowStatement(m_options);
    // How many, and whether any has a time (the local zone then goes before
    // the events): the distinct times are few.
    int total = 0;
    bool timed = false;
    {
        Query q(m_db);
        q.setSql(QStringLiteral("SELECT count(*) FROM (%1)").arg(rows));
        q.scan([&](const RowView &v) { total = int(v.integer(0)); });
        q.setSql(QStringLiteral("SELECT DISTINCT orario FROM (%1)").arg(rows));
        q.scan([&](const RowView &v) { timed = timed || timetext::parse(v.text(0)).has_value(); });
    }
    m_session = std::make_unique<Session>(m_db, m_options, m_clock.now());
    Session &session = *m_session;

    // The calendar's own lines, as libical writes them, around the events.
    ical::Component cal(icalcomponent_new_vcalendar());
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Velmora//Velmora Organizer//IT"));
    icalcomponent_add_property(cal.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(cal.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    icalproperty *name = icalproperty_new_x("Velmora Organizer");
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(cal.get(), name);
    if (timed && session.zone && session.zone != icaltimezone_get_utc_timezone())
        icalcomponent_add_component(cal.get(), icalcomponent_new_clone(icaltimezone_get_component(session.zone)));
    char *frame = icalcomponent_as_ical_string_r(cal.get());
    const QByteArray calendar(frame);
    icalmemory_free_buffer(frame);
    const QByteArray end("END:VCALENDAR\r\n");
    const qsizetype cut = calendar.lastIndexOf(end);
    if (out.write(calendar.left(cut)) < 0)
        return false;

    CalendarUids uids(m_db);
    Query q(m_db);
    q.setSql(rows + QStringLiteral(" AND codimp > :after ORDER BY codimp LIMIT %1").arg(ChunkRows));
    qint64 after = std::numeric_limits<qint64>::min();
    int done = 0;
    for (;;) {
        QList<Row> chunk;
        q.setInt(QStringLiteral("after"), after);
        q.scan([&](const RowView &v) { chunk << rowOf(v); });
        if (chunk.isEmpty())
            break;
        after = chunk.last().codimp;
        // Each appointment goes out under its own UID: the one it came with
        // from another calendar, else a random one issued now and kept.
        QList<qint64> keys;
        keys.reserve(chunk.size());
        for (const Row &r : std::as_const(chunk))
            keys << r.codimp;
        const QHash<qint64, QString> uidOf = m_options.rememberUids ? uids.issue(keys) : uids.peek(keys);
        for (const Row &r : std::as_const(chunk)) {
            if (progress && !progress(done, total)) {
                result->cancelled = true;
                return false;
            }
            ++done;
            QString skipped;
            const QByteArray text = session.event(r, uidOf.value(r.codimp), &skipped);
            if (text.isEmpty()) {
                result->skipped << skipped;
                continue;
            }
            if (out.write(text) != text.size())
                return false;
            ++result->events;
        }
    }
    if (out.write(calendar.mid(cut)) < 0)
        return false;
    if (progress)
        progress(total, total);
    return true;
}

CalendarExportResult CalendarExport::build(const Progress &progress)
{
    CalendarExportResult result;
    QBuffer buffer(&result.ics);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer, &result, progress))
        result.ics.clear();
    return result;
}

bool CalendarExport::writeFile(const QString &path, CalendarExportResult *result, QString *error,
                               const Progress &progress)
{
    *result = CalendarExportResult();
    QSaveFile file(path);
    // The file is written as the events are made; it takes its place only
    // when whole.
    if (file.open(QIODevice::WriteOnly) && write(file, result, progress) && file.commit())
        return true;
    if (result->cancelled) {
        file.cancelWriting();
        return false;
    }
    *error = QStringLiteral("Non riesco a scrivere il file \"%1\": %2").arg(path, file.errorString());
    return false;
}

} // namespace vk
