/*
 * Turns the CR LF lines of one VEVENT into a libical component by hand. readOwnEvent walks the
 * lines, keeps at most one VALARM open at a time, and passes every other line to propertyOf.
 * propertyOf looks the name up in the table for where the line stands, checks the one optional
 * parameter, and checks the value's shape with timeForm or a plain* checker. It then builds the
 * value with the matching reader (timeOf, durationOf, dequoted, ruleOf). Each reader assumes its
 * checker has passed and checks neither digits nor bounds again, so the two must change together.
 * Any refused line makes the whole read return an empty Component.
 */
#include "interchange/OwnEventReader.h"

#include <cstring>

namespace vk::ical {

namespace {

// The form decides both which checker a value must pass in propertyOf and which libical value is
// built from it.
enum class Form { Text, Time, Rule, Trigger };

struct Known {
    const char *name;
    icalproperty_kind kind;
    Form form;
};

// Names are matched byte for byte, case included. Lines outside a VALARM look only here and lines
// inside one only in AlarmProperties, so a TRIGGER in the event or a SUMMARY in an alarm is
// refused.
constexpr Known EventProperties[] = {
    {"UID", ICAL_UID_PROPERTY, Form::Text},
    {"SUMMARY", ICAL_SUMMARY_PROPERTY, Form::Text},
    {"DESCRIPTION", ICAL_DESCRIPTION_PROPERTY, Form::Text},
    {"LOCATION", ICAL_LOCATION_PROPERTY, Form::Text},
    {"DTSTART", ICAL_DTSTART_PROPERTY, Form::Time},
    {"DTEND", ICAL_DTEND_PROPERTY, Form::Time},
    {"EXDATE", ICAL_EXDATE_PROPERTY, Form::Time},
    {"RDATE", ICAL_RDATE_PROPERTY, Form::Time},
    {"RECURRENCE-ID", ICAL_RECURRENCEID_PROPERTY, Form::Time},
    {"RRULE", ICAL_RRULE_PROPERTY, Form::Rule},
};
constexpr Known AlarmProperties[] = {
    {"TRIGGER", ICAL_TRIGGER_PROPERTY, Form::Trigger},
};

// A piece of a line: [b, e).
struct Piece {
    const char *b = nullptr;
    const char *e = nullptr;

    qsizetype size() const { return e - b; }
    // True only when the whole piece equals s: "UID" against a piece "UIDX" fails on the sizes
    // before any byte is compared.
    bool is(const char *s) const
    {
        const size_t n = std::strlen(s);
        return size_t(size()) == n && std::memcmp(b, s, n) == 0;
    }
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(const char *b, const char *e)
{
    for (; b < e; ++b)
        if (!isDigit(*b))
            return false;
    return true;
}

// A text value libical's parser takes whole: printable, its escapes
// complete, no comma or semicolon it could split at, no quote, no blank at
// its end.
bool plainTextValue(const Piece &v)
{
    // libical's parser drops blanks at the end of a line.
    if (v.size() == 0 || v.e[-1] == ' ' || v.e[-1] == '\t')
        return false;
    for (const char *p = v.b; p < v.e; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Control bytes and DEL are refused along with the separators; bytes of 0x80 and up
        // (UTF-8) pass.
        if (c < 0x20 || c == 0x7F || c == ',' || c == ';' || c == '"')
            return false;
        if (c == '\\') {
            if (p + 1 >= v.e)
                return false;
            const char next = p[1];
            if (next != '\\' && next != ',' && next != ';' && next != 'n' && next != 'N')
                return false;
            ++p;
        }
    }
    return true;
}

// Reads digits without checking them, so callers check them first (allDigits, timeForm,
// plainRule): "2024" with 4 digits gives 2024.
int number(const char *b, int digits)
{
    int n = 0;
    for (int i = 0; i < digits; ++i)
        n = n * 10 + (b[i] - '0');
    return n;
}

// YYYYMMDD (a date) or YYYYMMDDTHHMMSS, Z at the end for UTC, of a year
// from 1 to 3000 (libical's values take no later one; year 0 is its "no
// time", which its parser leaves out).
enum class TimeForm { None, Date, Local, Utc };
TimeForm timeForm(const Piece &v)
{
    // The year is checked for every form, so "00001231" (year 0) is None. "20240315" is a Date (8
    // bytes), "20240315T090000" is Local (15), the same with a trailing Z is Utc (16), and any
    // other 16th byte gives None.
    if (v.size() < 8 || !allDigits(v.b, v.b + 4) || number(v.b, 4) < 1 || number(v.b, 4) > 3000)
        return TimeForm::None;
    if (v.size() == 8 && allDigits(v.b, v.e))
        return TimeForm::Date;
    if ((v.size() == 15 || v.size() == 16) && allDigits(v.b, v.b + 8) && v.b[8] == 'T' && allDigits(v.b + 9, v.b + 15))
        return v.size() == 15 ? TimeForm::Local : (v.b[15] == 'Z' ? TimeForm::Utc : TimeForm::None);
    return TimeForm::None;
}

// A zone's name as the export writes it ("Europe/Rome").
bool plainZoneName(const Piece &v)
{
    // At most 64 bytes of letters, digits and / _ - +, so a quoted or spaced zone name is refused.
    if (v.size() == 0 || v.size() > 64)
        return false;
    for (const char *p = v.b; p < v.e; ++p) {
        const char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '/' || c == '_' || c == '-'
              || c == '+'))
            return false;
    }
    return true;
}

// FREQ=DAILY|WEEKLY|MONTHLY|YEARLY, then UNTIL and INTERVAL at most once each.
bool plainRule(const Piece &v)
{
    // The value is split into KEY=VALUE parts at each ';', and FREQ must come first.
    // "FREQ=WEEKLY;INTERVAL=2" passes, while "INTERVAL=2;FREQ=WEEKLY" and a repeated UNTIL are
    // refused.
    const char *p = v.b;
    bool first = true, until = false, interval = false;
    while (p < v.e) {
        const char *end = static_cast<const char *>(std::memchr(p, ';', size_t(v.e - p)));
        if (!end)
            end = v.e;
        const char *eq = static_cast<const char *>(std::memchr(p, '=', size_t(end - p)));
        if (!eq)
            return false;
        const Piece key{p, eq}, value{eq + 1, end};
        if (first) {
            if (!key.is("FREQ")
                || !(value.is("DAILY") || value.is("WEEKLY") || value.is("MONTHLY") || value.is("YEARLY")))
                return false;
            first = false;
        } else if (key.is("UNTIL") && !until) {
            until = true;
            if (timeForm(value) == TimeForm::None)
                return false;
        } else if (key.is("INTERVAL") && !interval) {
            interval = true;
            // INTERVAL takes 1 to 999 with no leading zero, so "0" and "010" are refused.
            if (value.size() < 1 || value.size() > 3 || !allDigits(value.b, value.e) || value.b[0] == '0')
                return false;
        } else {
            return false;
        }
        p = end < v.e ? end + 1 : end;
        if (end < v.e && p == v.e)
            return false; // a ";" at the end
    }
    // An empty value never sets first to false, so it is refused.
    return !first;
}

// [-]P then weeks, or days and/or a time part of hours, minutes, seconds.
bool plainDuration(const Piece &v)
{
    const char *p = v.b;
    if (p < v.e && *p == '-')
        ++p;
    if (p >= v.e || *p++ != 'P')
        return false;
    // Takes up to 6 digits followed by the given unit. On a mismatch it rewinds p, so the next
    // unit can be tried from the same place.
    auto number = [&](char unit) {
        const char *start = p;
        while (p < v.e && isDigit(*p))
            ++p;
        if (p == start || p - start > 6 || p >= v.e || *p != unit) {
            p = start;
            return false;
        }
        ++p;
        return true;
    };
    // Weeks stand alone: "P2W" passes, "P2WT1H" does not.
    if (number('W'))
        return p == v.e;
    const bool days = number('D');
    // "P1D" passes. "P" and "PT" are refused: the first has no days, and the second has no time
    // part after the T.
    if (p == v.e)
        return days;
    if (*p++ != 'T')
        return false;
    // The units must come in the order H, M, S. In "PT5S1M", S takes "5S" but "1M" is left over,
    // so the value is refused.
    const bool h = number('H');
    const bool m = number('M');
    const bool s = number('S');
    return (h || m || s) && p == v.e;
}

// A value of timeForm() as libical's icaltime_from_string() reads it.
icaltimetype timeOf(const Piece &v)
{
    // Digit positions are fixed by timeForm, and the T at byte 8 is skipped. Only the 16-byte Z
    // form gets a zone here; a TZID is added to the property as a parameter by propertyOf.
    icaltimetype t = icaltime_null_time();
    t.year = number(v.b, 4);
    t.month = number(v.b + 4, 2);
    t.day = number(v.b + 6, 2);
    if (v.size() == 8) {
        t.is_date = 1;
        return t;
    }
    t.hour = number(v.b + 9, 2);
    t.minute = number(v.b + 11, 2);
    t.second = number(v.b + 13, 2);
    if (v.size() == 16)
        t.zone = icaltimezone_get_utc_timezone();
    return t;
}

// A value of plainDuration() as icaldurationtype_from_string() reads it.
icaldurationtype durationOf(const Piece &v)
{
    // The digits pile up in n until a unit letter stores them and resets n. "-P1DT2H" gives
    // is_neg, 1 day and 2 hours; the loop's first ++p steps over the P.
    icaldurationtype d = icaldurationtype_null_duration();
    const char *p = v.b;
    if (*p == '-') {
        d.is_neg = 1;
        ++p;
    }
    unsigned int n = 0;
    for (++p; p < v.e; ++p) {
        switch (*p) {
        case 'W': d.weeks = n; break;
        case 'D': d.days = n; break;
        case 'H': d.hours = n; break;
        case 'M': d.minutes = n; break;
        case 'S': d.seconds = n; break;
        case 'T': break;
        default:
            n = n * 10 + unsigned(*p - '0');
            continue;
        }
        n = 0;
    }
    return d;
}

// A text value of plainTextValue() without its escapes, NUL-terminated.
const char *dequoted(const Piece &v, QByteArray &buffer)
{
    // The buffer is sized to the raw length because removing escapes only shrinks the text. A
    // QByteArray keeps a NUL after its data, so constData() ends the C string at every return.
    buffer.resize(v.size());
    char *out = buffer.data();
    const char *escape = static_cast<const char *>(std::memchr(v.b, '\\', size_t(v.size())));
    if (!escape) {
        std::memcpy(out, v.b, size_t(v.size()));
        return buffer.constData();
    }
    std::memcpy(out, v.b, size_t(escape - v.b));
    out += escape - v.b;
    for (const char *p = escape; p < v.e; ++p) {
        char c = *p;
        if (c == '\\') {
            // plainTextValue guarantees a byte after each backslash. \n and \N become a newline
            // and any other escaped byte stands for itself, so "a\;b" becomes "a;b".
            c = *++p;
            if (c == 'n' || c == 'N')
                c = '\n';
        }
        *out++ = c;
    }
    buffer.resize(out - buffer.constData());
    return buffer.constData();
}

// A rule of plainRule() as icalrecurrencetype_from_string() reads it.
icalrecurrencetype ruleOf(const Piece &v)
{
    // plainRule has already allowed only FREQ, UNTIL and INTERVAL, so any other key here is
    // INTERVAL. p may pass one beyond v.e at the last part, which ends the loop.
    icalrecurrencetype r;
    icalrecurrencetype_clear(&r);
    const char *p = v.b;
    while (p < v.e) {
        const char *end = static_cast<const char *>(std::memchr(p, ';', size_t(v.e - p)));
        if (!end)
            end = v.e;
        const char *eq = static_cast<const char *>(std::memchr(p, '=', size_t(end - p)));
        const Piece key{p, eq}, value{eq + 1, end};
        if (key.is("FREQ"))
            r.freq = value.is("DAILY")    ? ICAL_DAILY_RECURRENCE
                     : value.is("WEEKLY") ? ICAL_WEEKLY_RECURRENCE
                     : value.is("MONTHLY") ? ICAL_MONTHLY_RECURRENCE
                                           : ICAL_YEARLY_RECURRENCE;
        else if (key.is("UNTIL"))
            r.until = timeOf(value);
        else
            r.interval = short(number(value.b, int(value.size())));
        p = end + 1;
    }
    return r;
}

// One content line made into a property, as libical's parser makes it;
// nullptr when the line is not of a known shape.
icalproperty *propertyOf(const Piece &line, const Known *known, size_t knownCount, QByteArray &value)
{
    // The name runs to the first ';' or ':'. A line with neither gets p at its end and is refused
    // just below.
    const char *p = line.b;
    while (p < line.e && *p != ';' && *p != ':')
        ++p;
    const Piece name{line.b, p};
    const Known *k = nullptr;
    for (size_t i = 0; i < knownCount && !k; ++i)
        if (name.is(known[i].name))
            k = &known[i];
    if (!k || p >= line.e)
        return nullptr;
    Piece zone;
    bool dateParam = false;
    // Only one parameter is taken, and only for times. A second ';' or a quote stops the scan on a
    // byte other than ':', which is refused.
    if (*p == ';') {
        // One parameter at most: TZID or VALUE=DATE, of dates and times.
        const char *b = ++p;
        while (p < line.e && *p != ';' && *p != ':' && *p != '"')
            ++p;
        if (p >= line.e || *p != ':' || k->form != Form::Time)
            return nullptr;
        const Piece param{b, p};
        if (param.is("VALUE=DATE")) {
            dateParam = true;
        } else if (param.size() > 5 && std::memcmp(b, "TZID=", 5) == 0) {
            zone = Piece{b + 5, p};
            if (!plainZoneName(zone))
                return nullptr;
        } else {
            return nullptr;
        }
    }
    const Piece v{p + 1, line.e};
    switch (k->form) {
    case Form::Text:
        if (!plainTextValue(v))
            return nullptr;
        break;
    case Form::Time: {
        const TimeForm form = timeForm(v);
        // A date needs VALUE=DATE, and VALUE=DATE needs a date. "DTSTART;VALUE=DATE:20240315"
        // passes, while "DTSTART:20240315" and a Z time with a TZID are refused.
        if (form == TimeForm::None || (form == TimeForm::Date) != dateParam || (form == TimeForm::Utc && zone.b))
            return nullptr;
        break;
    }
    case Form::Rule:
        if (!plainRule(v))
            return nullptr;
        break;
    case Form::Trigger:
        if (!plainDuration(v))
            return nullptr;
        break;
    }
    icalvalue *val = nullptr;
    switch (k->form) {
    case Form::Text:
        val = icalvalue_new_text(dequoted(v, value));
        break;
    case Form::Time: {
        const icaltimetype t = timeOf(v);
        val = t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t);
        break;
    }
    case Form::Trigger:
        val = icalvalue_new_duration(durationOf(v));
        break;
    case Form::Rule:
        val = icalvalue_new_recur(ruleOf(v));
        break;
    }
    if (!val)
        return nullptr;
    icalproperty *prop = icalproperty_new(k->kind);
    if (dateParam) {
        icalproperty_add_parameter(prop, icalparameter_new_value(ICAL_VALUE_DATE));
    } else if (zone.b) {
        const QByteArray tzid(zone.b, zone.size());
        icalproperty_add_parameter(prop, icalparameter_new_tzid(tzid.constData()));
    }
    icalproperty_set_value(prop, val);
    return prop;
}

} // namespace

Component readOwnEvent(const QByteArray &lines)
{
    // Every line must end in CR LF. A bare CR, a missing last CR LF, or any line after END:VEVENT
    // (closed is already true) returns empty.
    const char *p = lines.constData();
    const char *end = p + lines.size();
    Component event;
    icalcomponent *alarm = nullptr; // the VALARM open, owned by the event
    bool closed = false;
    QByteArray value;
    while (p < end) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        if (!eol || eol + 1 >= end || eol[1] != '\n' || closed)
            return {};
        const Piece line{p, eol};
        p = eol + 2;
        if (!event) {
            if (!line.is("BEGIN:VEVENT"))
                return {};
            event.reset(icalcomponent_new(ICAL_VEVENT_COMPONENT));
            continue;
        }
        // Alarms are never nested: a second BEGIN:VALARM before END:VALARM is refused.
        if (line.is("BEGIN:VALARM")) {
            if (alarm)
                return {};
            alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            // The alarm joins the event's tree as soon as it opens, so an early return drops it
            // along with the event.
            icalcomponent_add_component(event.get(), alarm);
            continue;
        }
        if (line.is("END:VALARM")) {
            if (!alarm)
                return {};
            alarm = nullptr;
            continue;
        }
        if (line.is("END:VEVENT")) {
            if (alarm)
                return {};
            closed = true;
            continue;
        }
        // The table is chosen by whether an alarm is open, and the line's property goes to the
        // component of the same choice.
        icalproperty *prop = alarm ? propertyOf(line, AlarmProperties, std::size(AlarmProperties), value)
                                   : propertyOf(line, EventProperties, std::size(EventProperties), value);
        if (!prop)
            return {};
        icalcomponent_add_property(alarm ? alarm : event.get(), prop);
    }
    // Lines that end before END:VEVENT, including empty input, give an empty Component.
    if (!closed)
        return {};
    return event;
}

} // namespace vk::ical
