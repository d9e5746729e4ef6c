/*
 * Builds the VEVENT of one exported appointment in two matching ways. EventComponent assembles it
 * as a libical component, with start, end, RRULE, RDATE/EXDATE, attachment and alarms. EventText
 * writes the same content lines straight into a byte array for the simple shapes it handles(). Its
 * constructor first has an EventComponent write sample events and keeps the prefixes, the DTSTAMP,
 * CATEGORIES and TRIGGER lines libical produced, so only the values vary per event. The two must
 * stay in step: a change to how EventComponent writes a property must be matched in
 * EventText::event().
 */
#include "interchange/ExportEvent.h"

#include "interchange/IcalSupport.h"

#include <cstring>

namespace vk::exportrow {

namespace {
// The moment the file is written, in UTC, to the second.
icaltimetype stampOf(const QDateTime &t)
{
    return icaltime_from_timet_with_zone(t.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

// Takes ownership of p and frees it, so callers pass only a new property or a clone, never one
// still held by a component. The _r call returns a buffer the caller must free, and the text
// includes the line's CRLF.
QByteArray serialized(icalproperty *p)
{
    char *text = icalproperty_as_ical_string_r(p);
    QByteArray out(text);
    icalmemory_free_buffer(text);
    icalproperty_free(p);
    return out;
}

// A text libical writes as it is: no escape, no folding.
bool plainText(const QByteArray &value, qsizetype room)
{
    // room is the number of value bytes that fit before ShortLine once the name and colon are
    // counted. Length is measured in UTF-8 bytes, not characters.
    if (value.isEmpty() || value.size() > room)
        return false;
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass, so UTF-8 text can take this path. Control bytes, DEL and
        // the characters libical escapes or quotes send the value back to libical.
        if (b < 0x20 || b == 0x7F || c == ',' || c == ';' || c == ':' || c == '\\' || c == '"')
            return false;
    }
    return true;
}

// Content lines this short are never folded.
constexpr qsizetype ShortLine = 60;

// Writes value as width digits at p, returning the end.
char *digits(char *p, int value, int width)
{
    // Fills from the right and zero-pads: digits(p, 7, 2) writes "07". Only the low width digits
    // of a larger value are kept.
    for (int i = width - 1; i >= 0; --i) {
        p[i] = char('0' + value % 10);
        value /= 10;
    }
    return p + width;
}

char *dateDigits(char *p, const QDate &d)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Eight bytes, YYYYMMDD: year 4, month 2, day 2.
    return digits(digits(digits(p, y, 4), m, 2), day, 2);
}

// Appends "NAME:value\r\n" when the value is ASCII that libical writes as
// it is (plainText()), without a detour through UTF-8; false, with out
// unchanged, otherwise.
bool appendAscii(QByteArray &out, const char *name, qsizetype nameSize, QStringView value)
{
    const qsizetype n = value.size();
    // With "SUMMARY" (7 characters) the value may have at most 60 - 7 - 1 = 52 characters, keeping
    // the whole line within ShortLine.
    if (n == 0 || n > ShortLine - nameSize - 1)
        return false;
    const qsizetype at = out.size();
    // Room for name, colon, value and CR LF. The value is written in place and cut off again if a
    // character turns out not to qualify.
    out.resize(at + nameSize + n + 3);
    char *p = out.data() + at;
    std::memcpy(p, name, size_t(nameSize));
    p += nameSize;
    *p++ = ':';
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // Anything from 0x7F up, including all non-ASCII, fails here, so appendText() retries the
        // value as UTF-8.
        if (u < 0x20 || u >= 0x7F || u == ',' || u == ';' || u == ':' || u == '\\' || u == '"') {
            out.truncate(at);
            return false;
        }
        *p++ = char(u);
    }
    p[0] = '\r';
    p[1] = '\n';
    return true;
}
} // namespace

// The stamp is converted once, so every event of one export carries the same DTSTAMP.
EventComponent::EventComponent(const CalendarExportOptions &o, icaltimezone *zone, const QDateTime &stamp)
    : m_options(o), m_zone(zone), m_stamp(stampOf(stamp))
{
}

// Returns a new component the caller owns. SUMMARY comes from the row's id, and CATEGORIES from
// the caption of the row's kind.
icalcomponent *EventComponent::event(const Row &r, const Shape &s, const QString &uid) const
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
            // An end time not after the start means the appointment ends the next day: from 22:00
            // to 01:00 gives DTEND on the day after s.start at 01:00.
            const QDate endDay = *r.to > *r.from ? s.start : s.start.addDays(1);
            icalcomponent_set_dtend(ev, at(endDay, *r.to));
        }
    } else {
        icalcomponent_set_dtstart(ev, ical::dateValue(s.start));
        // DTEND of an all-day event is exclusive: a three-day event ends the day after its last
        // day. qMax keeps s.start when lastAllDay is not later.
        icalcomponent_set_dtend(ev, ical::dateValue(qMax(s.lastAllDay, s.start).addDays(1)));
    }
    if (s.freq != ICAL_NO_RECURRENCE) {
        icalrecurrencetype rule;
        icalrecurrencetype_clear(&rule);
        rule.freq = s.freq;
        // icalrecurrencetype keeps the interval as a short.
        rule.interval = short(s.interval);
        if (s.until.isValid())
            rule.until = untilValue(s.until, r.from.has_value());
        icalcomponent_add_property(ev, icalproperty_new_rrule(rule));
    }
    if (isWebAddress(r.allegato)) {
        icalattach *a = icalattach_new_from_url(ical::utf8(r.allegato).constData());
        icalcomponent_add_property(ev, icalproperty_new_attach(a));
        // Drops this function's reference. The property keeps its own.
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

void EventComponent::addDate(icalcomponent *ev, icalproperty_kind kind, const QDate &day, const Row &r) const
{
    // Timed rows give a zoned date-time at the row's start time; all-day rows give a plain date.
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
    // A zoned local time needs its zone named as a TZID parameter. UTC times carry "Z" and dates
    // carry no zone, so both skip this.
    if (!t.is_date && t.zone && !icaltime_is_utc(t))
        icalproperty_add_parameter(p, icalparameter_new_tzid(icaltimezone_get_tzid(m_zone)));
    icalcomponent_add_property(ev, p);
}

icaltimetype EventComponent::at(const QDate &day, const QTime &time) const
{
    return ical::dateTimeValue(day, time, m_zone);
}

icaltimetype EventComponent::untilValue(const QDate &day, bool timed) const
{
    // All-day rules end on a date. Timed ones end at 23:59:59 of the last day, floating when there
    // is no zone, otherwise that moment in UTC.
    if (!timed)
        return ical::dateValue(day);
    if (!m_zone) { // floating times: a floating end of the day
        icaltimetype t = ical::dateTimeValue(day, QTime(23, 59), nullptr);
        t.second = 59;
        return t;
    }
    return ical::endOfLocalDayUtc(day);
}

icalcomponent *EventComponent::alarm(const QString &text, int days)
{
    // The trigger is relative to the start. days is converted to seconds, so an advance of 3 days
    // gives a duration of -259200 seconds.
    icalcomponent *a = icalcomponent_new_valarm();
    icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(a, icalproperty_new_description(ical::utf8(plainLines(text)).constData()));
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(days * 86400);
    icalcomponent_add_property(a, icalproperty_new_trigger(trigger));
    return a;
}

EventText::EventText(const CalendarExportOptions &o, icaltimezone *zone, const EventComponent &component)
    : m_options(o)
{
    // Only the UTC zone makes times end in "Z". Any zone at all makes timed events writable here.
    m_utc = zone && zone == icaltimezone_get_utc_timezone();
    m_zoned = zone != nullptr;
    // The lines of a sample event of each form, as libical writes them.
    auto sample = [&](bool timed, std::array<QByteArray, PrefixCount> &prefixes) {
        // The sample's values do not matter. Only the text up to each value's colon and the
        // DTSTAMP line are kept.
        Row r;
        r.id = QStringLiteral("x");
        r.datefull = QDate(2026, 1, 5);
        if (timed) {
            r.from = QTime(10, 0);
            r.to = QTime(11, 0);
        }
        Shape s;
        s.start = r.datefull;
        s.freq = ICAL_WEEKLY_RECURRENCE;
        ical::Component ev(component.event(r, s, QStringLiteral("x")));
        component.addDate(ev.get(), ICAL_EXDATE_PROPERTY, r.datefull, r);
        component.addDate(ev.get(), ICAL_RDATE_PROPERTY, r.datefull, r);
        const icalproperty_kind kinds[PrefixCount] = {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_EXDATE_PROPERTY,
                                                      ICAL_RDATE_PROPERTY};
        for (int i = 0; i < PrefixCount; ++i) {
            icalproperty *p = icalcomponent_get_first_property(ev.get(), kinds[i]);
            const QByteArray line = serialized(icalproperty_new_clone(p));
            // The last colon ends the prefix, because a date or date-time value contains none:
            // "DTSTART;TZID=...:20...T100000" keeps "DTSTART;TZID=...:".
            prefixes[size_t(i)] = line.left(line.lastIndexOf(':') + 1);
        }
        if (!timed)
            return;
        // The all-day sample returns before this, so DTSTAMP comes from the timed sample when
        // there is one.
        m_stamp = serialized(icalproperty_new_clone(icalcomponent_get_first_property(ev.get(), ICAL_DTSTAMP_PROPERTY)));
    };
    if (m_zoned)
        sample(true, m_timed);
    sample(false, m_allDay);
    // Without a zone only the all-day sample is taken and m_stamp is still empty here, so one more
    // all-day event is built just for its DTSTAMP.
    if (m_stamp.isEmpty()) {
        Row r;
        r.datefull = QDate(2026, 1, 5);
        Shape s;
        s.start = r.datefull;
        ical::Component ev(component.event(r, s, QStringLiteral("x")));
        m_stamp = serialized(icalproperty_new_clone(icalcomponent_get_first_property(ev.get(), ICAL_DTSTAMP_PROPERTY)));
    }
    // One ready CATEGORIES line per kind, indexed by the kind's value in event().
    for (const Kind k : {Kind::OneShot, Kind::Yearly, Kind::Monthly, Kind::Weekly})
        m_categories[size_t(k)] = serialized(icalproperty_new_categories(ical::utf8(kindInfo(k).sectionCaption).constData()));
    auto trigger = [](int days) {
        icaltriggertype t;
        t.time = icaltime_null_time();
        t.duration = icaldurationtype_from_int(days * 86400);
        return serialized(icalproperty_new_trigger(t));
    };
    m_alarmTrigger = trigger(0);
    m_advanceTrigger = trigger(-m_options.advanceDays);
}

bool EventText::handles(const Row &r, const Shape &s) const
{
    // Timed events without a zone would be floating, and no timed sample exists for them, so only
    // all-day rows qualify then.
    return isSimple(r, s) && (m_zoned || !r.from);
}

void EventText::appendText(QByteArray &out, const char *name, const QString &value, bool lines) const
{
    const qsizetype nameSize = qsizetype(qstrlen(name));
    // A line break never passes as it is: plainLines() changes nothing here.
    if (appendAscii(out, name, nameSize, value))
        return;
    // Second try: the UTF-8 bytes, line breaks normalized, still written as they are when nothing
    // needs escaping and the line stays short. Otherwise libical writes the whole property.
    const QByteArray bytes = (lines ? plainLines(value) : value).toUtf8();
    if (plainText(bytes, ShortLine - nameSize - 1)) {
        out.append(name, nameSize).append(':').append(bytes).append("\r\n");
        return;
    }
    const char *text = bytes.constData();
    // Any name other than UID or SUMMARY is written as DESCRIPTION.
    icalproperty *p = qstrcmp(name, "UID") == 0       ? icalproperty_new_uid(text)
                      : qstrcmp(name, "SUMMARY") == 0 ? icalproperty_new_summary(text)
                                                      : icalproperty_new_description(text);
    out.append(serialized(p));
}

void EventText::appendDate(QByteArray &out, const QDate &d)
{
    char buf[8];
    // dateDigits() writes exactly eight bytes.
    out.append(buf, dateDigits(buf, d) - buf);
}

void EventText::appendTime(QByteArray &out, const QDate &d, const QTime &t) const
{
    // 8 date digits, the "T" and 6 time digits make 15 bytes.
    char buf[15];
    char *p = dateDigits(buf, d);
    *p++ = 'T';
    p = digits(digits(digits(p, t.hour(), 2), t.minute(), 2), t.second(), 2);
    out.append(buf, p - buf);
}

void EventText::appendValue(QByteArray &out, const QDate &d, const Row &r) const
{
    if (r.from)
        appendLocalTime(out, d, *r.from);
    else
        appendDate(out, d);
    out.append("\r\n");
}

void EventText::appendLocalTime(QByteArray &out, const QDate &d, const QTime &t) const
{
    // Seconds are written as zero, since appointments are kept to the minute.
    appendTime(out, d, QTime(t.hour(), t.minute()));
    if (m_utc)
        out.append('Z');
}

QByteArray EventText::event(const Row &r, const Shape &s, const QString &uid, const QList<QDate> &exdates,
                            const QList<QDate> &rdates) const
{
    // The sampled prefixes carry the value type and TZID for this row's form, timed or all day.
    const auto &prefix = r.from ? m_timed : m_allDay;
    QByteArray out;
    // A rough size for a typical event plus about one line per extra date, to avoid regrowth while
    // appending.
    out.reserve(400 + 50 * (exdates.size() + rdates.size()));
    out.append("BEGIN:VEVENT\r\n");
    appendText(out, "UID", uid, false);
    out.append(m_stamp);
    appendText(out, "SUMMARY", r.id);
    if (!r.note.isEmpty())
        appendText(out, "DESCRIPTION", r.note);
    out.append(m_categories[size_t(r.kind)]);
    out.append(prefix[Start]);
    appendValue(out, s.start, r);
    if (r.from) {
        // handles() has passed isSimple(), which rules out an end time that is not after the
        // start, so DTEND falls on the start day here.
        if (r.to) {
            out.append(prefix[End]);
            appendLocalTime(out, s.start, *r.to);
            out.append("\r\n");
        }
    } else {
        out.append(prefix[End]);
        appendDate(out, qMax(s.lastAllDay, s.start).addDays(1));
        out.append("\r\n");
    }
    if (s.freq != ICAL_NO_RECURRENCE) {
        out.append("RRULE:FREQ=").append(icalrecur_freq_to_string(s.freq));
        if (s.until.isValid()) {
            out.append(";UNTIL=");
            if (r.from) {
                // The last day's 23:59:59 in the system's local time, turned into UTC. One hour
                // east of UTC this gives 22:59:59Z.
                const QDateTime end = QDateTime(s.until, QTime(23, 59, 59)).toUTC();
                appendTime(out, end.date(), end.time());
                out.append('Z');
            } else {
                appendDate(out, s.until);
            }
        }
        // INTERVAL is omitted for 1, which is its default.
        if (s.interval != 1)
            out.append(";INTERVAL=").append(QByteArray::number(s.interval));
        out.append("\r\n");
    }
    if (isWebAddress(r.allegato)) {
        icalattach *a = icalattach_new_from_url(ical::utf8(r.allegato).constData());
        out.append(serialized(icalproperty_new_attach(a)));
        icalattach_unref(a);
    }
    // Each extra date reuses the sampled prefix and gets its own content line.
    for (const QDate &d : exdates) {
        out.append(prefix[Exdate]);
        appendValue(out, d, r);
    }
    for (const QDate &d : rdates) {
        out.append(prefix[Rdate]);
        appendValue(out, d, r);
    }
    auto alarm = [&](const QByteArray &trigger) {
        out.append("BEGIN:VALARM\r\nACTION:DISPLAY\r\n");
        appendText(out, "DESCRIPTION", r.id);
        out.append(trigger).append("END:VALARM\r\n");
    };
    // Same alarm conditions as EventComponent::event(): at the start for active timed rows, and
    // days ahead for flagged ones.
    if (r.from && !r.sospeso)
        alarm(m_alarmTrigger);
    if (r.anticipa)
        alarm(m_advanceTrigger);
    out.append("END:VEVENT\r\n");
    return out;
}

} // namespace vk::exportrow
