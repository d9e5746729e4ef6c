#include "interchange/EventExpansion.h"

#include <algorithm>

namespace vk::ical {

namespace {
// Results read from one rule before giving up, however sparse it is.
constexpr int MaxSteps = 500000;
constexpr qint64 Day = 86400;

icaltimetype floatingEndOf(const QDate &date, bool isDate)
{
    if (isDate)
        return dateValue(date);
    icaltimetype t = dateTimeValue(date, QTime(23, 59), nullptr);
    t.second = 59;
    return t;
}
} // namespace

QSet<QDate> Expansion::days() const
{
    QSet<QDate> out;
    for (const Occurrence &o : occurrences)
        for (QDate d = qMax(o.firstDay, from); d.isValid() && d <= o.lastDay && d <= to; d = d.addDays(1))
            out.insert(d);
    return out;
}

EventExpansion::EventExpansion(icalcomponent *event, const ZoneResolver &zones)
    : m_event(event), m_zones(zones)
{
    icalproperty *dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!dtstart) {
        m_problem = QStringLiteral("manca la data d'inizio (DTSTART)");
        return;
    }
    m_start = icalproperty_get_dtstart(dtstart);
    if (icaltime_is_null_time(m_start) || !icaltime_is_valid_time(m_start) || m_start.year < 1
        || m_start.month < 1 || m_start.day < 1) {
        m_problem = QStringLiteral("la data d'inizio (DTSTART) non ha un valore valido");
        return;
    }
    if (!icaltime_is_utc(m_start))
        m_zone = zones.zoneOf(dtstart);
    m_start = withZone(m_start, m_zone);

    const QDateTime localStart = toLocal(m_start, m_zone);
    if (icalproperty *dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = icalproperty_get_dtend(dtend);
        if (!icaltime_is_null_time(end) && icaltime_is_valid_time(end)) {
            if (allDay())
                m_length = Day * QDate(m_start.year, m_start.month, m_start.day)
                                     .daysTo(QDate(end.year, end.month, end.day));
            else
                m_length = localStart.secsTo(toLocal(end, icaltime_is_utc(end) ? nullptr : zones.zoneOf(dtend)));
        }
    } else if (icalproperty *dur = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        m_length = icaldurationtype_as_int(icalproperty_get_duration(dur));
    } else if (allDay()) {
        m_length = Day;
    }
    m_length = qMax<qint64>(m_length, allDay() ? Day : 0);

    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype ex = icalproperty_get_exdate(p);
        if (!icaltime_is_null_time(ex))
            m_exdates << withZone(ex, icaltime_is_utc(ex) ? nullptr : zones.zoneOf(p));
    }
}

bool EventExpansion::excluded(icaltimetype t) const
{
    for (const icaltimetype &ex : m_exdates) {
        if (ex.is_date || t.is_date) {
            if (ex.year == t.year && ex.month == t.month && ex.day == t.day)
                return true;
        } else if (icaltime_compare(ex, t) == 0) {
            return true;
        }
    }
    return false;
}

Occurrence EventExpansion::occurrenceAt(icaltimetype raw) const
{
    Occurrence o;
    o.raw = raw;
    o.allDay = raw.is_date != 0;
    o.start = toLocal(raw, m_zone);
    o.end = o.start.addSecs(m_length);
    o.firstDay = o.start.date();
    o.lastDay = o.firstDay;
    if (m_length >= Day) {
        // An end at midnight closes the day before.
        o.lastDay = o.end.time() == QTime(0, 0) ? o.end.date().addDays(-1) : o.end.date();
        o.lastDay = qMax(o.lastDay, o.firstDay);
    }
    return o;
}

Expansion EventExpansion::expand(const QDate &from, const QDate &to, int maxOccurrences) const
{
    Expansion out;
    out.from = from;
    out.to = to;
    if (!valid()) {
        out.problem = m_problem;
        return out;
    }
    QList<icaltimetype> starts{m_start};
    // A margin of two days keeps the bound clear of any zone difference.
    const QDate horizon = to.addDays(2);
    for (icalproperty *p = icalcomponent_get_first_property(m_event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(m_event, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_NO_RECURRENCE) {
            out.problem = QStringLiteral("regola di ripetizione (RRULE) non valida");
            return out;
        }
        if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE) {
            out.problem = QStringLiteral("ripetizione ogni pochi minuti o secondi, non gestita");
            return out;
        }
        if (rule.interval < 1)
            rule.interval = 1;
        const QDate until = icaltime_is_null_time(rule.until)
                                ? QDate()
                                : QDate(rule.until.year, rule.until.month, rule.until.day);
        // Stop the rule at the end of the range, so that no rule, however
        // sparse its matches, runs on for centuries.
        if (!until.isValid() || until > horizon)
            rule.until = floatingEndOf(horizon, allDay());
        icaltimetype startNoZone = m_start;
        icalrecur_iterator *it = icalrecur_iterator_new(rule, startNoZone);
        if (!it) {
            out.problem = QStringLiteral("regola di ripetizione (RRULE) non valida");
            return out;
        }
        for (int step = 0; step < MaxSteps; ++step) {
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t))
                break;
            t = withZone(t, m_zone);
            const QDate day = toLocal(t, m_zone).date();
            if (day > to)
                break;
            if (day.addDays(m_length / Day + 1) >= from)
                starts << t;
            if (starts.size() > maxOccurrences * 2 + 2)
                break;
            if (step == MaxSteps - 1)
                out.truncated = true;
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty *p = icalcomponent_get_first_property(m_event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(m_event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype v = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(v.time) ? v.period.start : v.time;
        if (!icaltime_is_null_time(t))
            starts << withZone(t, icaltime_is_utc(t) ? nullptr : m_zones.zoneOf(p));
    }

    QList<Occurrence> all;
    for (const icaltimetype &t : starts) {
        if (excluded(t))
            continue;
        const Occurrence o = occurrenceAt(t);
        if (o.lastDay < from || o.firstDay > to)
            continue;
        all << o;
    }
    std::sort(all.begin(), all.end(), [](const Occurrence &a, const Occurrence &b) { return a.start < b.start; });
    for (const Occurrence &o : all) {
        if (!out.occurrences.isEmpty() && out.occurrences.last().start == o.start)
            continue;
        if (out.occurrences.size() >= maxOccurrences) {
            out.truncated = true;
            break;
        }
        out.occurrences << o;
    }
    return out;
}

} // namespace vk::ical
