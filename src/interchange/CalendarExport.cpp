#include "interchange/CalendarExport.h"
#include "platform/Clock.h"

#include "agenda/AppointmentDays.h"
#include "agenda/DayRule.h"
#include "interchange/CalendarUids.h"
#include "interchange/EventExpansion.h"
#include "interchange/ExportEvent.h"
#include "interchange/ExportRow.h"
#include "interchange/IcalSupport.h"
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

using namespace exportrow;

namespace {

// Rows read at a time: the memory of an export stays that of a chunk (a
// row with its texts takes about a kilobyte; more rows a chunk save no
// measurable time, fewer cost a statement's compiling each).
constexpr int ChunkRows = 200;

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

// The same for an event of a simple shape, from the days its rule gives:
// both lists in order of day.
Corrections correctionsOf(const QList<QDate> &theirs, const QList<QDate> &days)
{
    Corrections c;
    std::set_difference(theirs.cbegin(), theirs.cend(), days.cbegin(), days.cend(), std::back_inserter(c.exdates));
    std::set_difference(days.cbegin(), days.cend(), theirs.cbegin(), theirs.cend(), std::back_inserter(c.rdates));
    return c;
}

// Gives each row of a chunk (in order of key) its own UID, when it has
// one, from one read of the chunk's range.
void readUids(Query &q, QList<Row> &rows)
{
    if (rows.isEmpty())
        return;
    q.setInt(QStringLiteral("first"), rows.first().codimp);
    q.setInt(QStringLiteral("last"), rows.last().codimp);
    qsizetype i = 0;
    q.scan([&](const RowView &v) {
        const qint64 key = v.integer(0);
        while (i < rows.size() && rows.at(i).codimp < key)
            ++i;
        if (i < rows.size() && rows.at(i).codimp == key)
            rows[i].uid = v.text(1);
    });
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
    Session(Database &database, const CalendarExportOptions &o, const QDateTime &stamp)
        : rule(o.today, o.today.addYears(ExactYears)), zone(ical::localZone()), zones(nullptr),
          writer(o, zone, stamp), text(o, zone, writer), db(database)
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
        if (text.handles(r, shape)) {
            const Corrections fix = correctionsOf(calendarDays(r, shape, first, last), days);
            return text.event(r, shape, uid, fix.exdates, fix.rdates);
        }
        ical::Component ev(writer.event(r, shape, uid));
        const Corrections fix = correctionsOf(ev.get(), days, first, last, zones);
        for (const QDate &d : fix.exdates)
            writer.addDate(ev.get(), ICAL_EXDATE_PROPERTY, d, r);
        for (const QDate &d : fix.rdates)
            writer.addDate(ev.get(), ICAL_RDATE_PROPERTY, d, r);
        char *serialized = icalcomponent_as_ical_string_r(ev.get());
        QByteArray out(serialized);
        icalmemory_free_buffer(serialized);
        return out;
    }

    DayRule rule;
    icaltimezone *zone;
    const ical::ZoneResolver zones;
    const EventComponent writer;
    const EventText text;
    Database &db;
    std::unique_ptr<AppointmentDays> odd; // rows the rule does not read
};

std::optional<QByteArray> CalendarExport::event(qint64 codimp, QString *skipped)
{
    ical::init();
    QList<Row> rows;
    Query q(m_db);
    q.setSql(statement(m_options) + QStringLiteral(" AND codimp = :codimp"));
    q.setInt(QStringLiteral("codimp"), codimp);
    Reader reader;
    q.scan([&](const RowView &v) { rows << reader.read(v); });
    if (rows.isEmpty())
        return std::nullopt;
    q.setSql(uidStatement());
    readUids(q, rows);
    const std::optional<Row> row = rows.first();
    CalendarUids uids(m_db);
    const QList<qint64> key{codimp};
    const QString uid = !row->uid.isEmpty()       ? row->uid
                        : m_options.rememberUids ? uids.issue(key).value(codimp)
                                                 : uids.peek(key).value(codimp);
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
    const QString rows = statement(m_options);
    // Whether any has a time (the local zone then goes before the events),
    // and how many for the progress: the distinct times are few.
    int total = 0;
    bool timed = false;
    {
        Query q(m_db);
        q.setSql(QStringLiteral("SELECT orario, count(*) FROM (%1) GROUP BY orario").arg(rows));
        q.scan([&](const RowView &v) {
            timed = timed || storedTime(v.text(0)).has_value();
            total += int(v.integer(1));
        });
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
    Query q(m_db), own(m_db);
    q.setSql(rows + QStringLiteral(" AND codimp > :after ORDER BY codimp LIMIT %1").arg(ChunkRows));
    own.setSql(uidStatement());
    qint64 after = std::numeric_limits<qint64>::min();
    int done = 0;
    Reader reader;
    QList<Row> chunk; // one list for every chunk
    chunk.reserve(ChunkRows);
    for (;;) {
        chunk.clear();
        q.setInt(QStringLiteral("after"), after);
        q.scan([&](const RowView &v) { chunk << reader.read(v); });
        if (chunk.isEmpty())
            break;
        after = chunk.last().codimp;
        readUids(own, chunk);
        // Each appointment goes out under its own UID: the one it came with
        // from another calendar, else a random one issued now and kept.
        QList<qint64> keys;
        for (const Row &r : std::as_const(chunk))
            if (r.uid.isEmpty())
                keys << r.codimp;
        const QHash<qint64, QString> uidOf = keys.isEmpty()          ? QHash<qint64, QString>()
                                             : m_options.rememberUids ? uids.issue(keys)
                                                                      : uids.peek(keys);
        for (const Row &r : std::as_const(chunk)) {
            if (progress && !progress(done, total)) {
                result->cancelled = true;
                return false;
            }
            ++done;
            QString skipped;
            const QByteArray text = session.event(r, r.uid.isEmpty() ? uidOf.value(r.codimp) : r.uid, &skipped);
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
