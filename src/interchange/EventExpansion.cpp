/*
 * Turns one VEVENT into its occurrences in local time. The constructor reads DTSTART, the zone,
 * the length (from DTEND, DURATION or one day for an all-day event) and the EXDATEs, and checks
 * that every date of the event is a real day; any problem is kept as a message and makes valid()
 * false. expand() then walks each RRULE, either through PlainRule or libical's iterator, adds the
 * RDATEs, drops the excluded starts and those outside the range, sorts by local start and drops
 * duplicates. occurrenceAt() turns one start into the days it covers. The object keeps the event
 * pointer and a reference to the zone resolver, which must outlive it.
 */
#include "interchange/EventExpansion.h"

#include "interchange/PlainRule.h"

#include <algorithm>
#include <optional>

namespace vk::ical {

namespace {
// Results read from one rule before giving up, however sparse it is.
constexpr int MaxSteps = 200000;
// Seconds in a day, for lengths kept in seconds.
constexpr qint64 Day = 86400;

// Formats the raw fields, so a date that is no real day still shows as written (year 2024, month
// 2, day 30 gives 2024-02-30).
QString dateText(const icaltimetype &t)
{
    return QStringLiteral("%1-%2-%3")
        .arg(t.year, 4, 10, QLatin1Char('0'))
        .arg(t.month, 2, 10, QLatin1Char('0'))
        .arg(t.day, 2, 10, QLatin1Char('0'));
}

// The last moment of a day, used as a rule's UNTIL so that starts later in that day are still
// produced: the day itself for a date rule, else 23:59:59.
icaltimetype floatingEndOf(const QDate &date, bool isDate)
{
    if (isDate)
        return dateValue(date);
    icaltimetype t = dateTimeValue(date, QTime(23, 59), nullptr);
    t.second = 59;
    return t;
}
} // namespace

// Each occurrence adds the days from the later of its first day and from up to the earlier of its
// last day and to; an occurrence of 3 to 5 March with a range of 4 to 10 March adds 4 and 5 March.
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
    if (icaltime_is_null_time(m_start)) {
        m_problem = QStringLiteral("la data d'inizio (DTSTART) non ha un valore valido");
        return;
    }
    if (!isRealTime(m_start)) {
        m_problem = QStringLiteral("la data d'inizio (DTSTART) non è una data valida (%1)").arg(dateText(m_start));
        return;
    }
    // A UTC start keeps no zone; any other asks the resolver for the zone of its DTSTART property.
    if (!icaltime_is_utc(m_start))
        m_zone = zones.zoneOf(dtstart);
    m_start = withZone(m_start, m_zone);

    const QDateTime localStart = toLocal(m_start, m_zone);
    if (icalproperty *dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = icalproperty_get_dtend(dtend);
        if (!icaltime_is_null_time(end) && !isRealTime(end)) {
            m_problem = QStringLiteral("la data di fine (DTEND) non è una data valida (%1)").arg(dateText(end));
            return;
        }
        if (!icaltime_is_null_time(end)) {
            // Whole days times 86400, so a clock change on the way does not matter: DTSTART 1
            // March and DTEND 4 March give 3 days, 259200 seconds.
            if (allDay())
                m_length = Day * QDate(m_start.year, m_start.month, m_start.day)
                                     .daysTo(QDate(end.year, end.month, end.day));
            else
                m_length = localStart.secsTo(toLocal(end, icaltime_is_utc(end) ? nullptr : zones.zoneOf(dtend)));
        }
    } else if (icalproperty *dur = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        // DURATION counts only when there is no DTEND.
        m_length = icaldurationtype_as_int(icalproperty_get_duration(dur));
    } else if (allDay()) {
        m_length = Day;
    }
    // An all-day event lasts at least one day, and an end before the start gives a timed event
    // length 0.
    m_length = qMax<qint64>(m_length, allDay() ? Day : 0);

    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype ex = icalproperty_get_exdate(p);
        if (icaltime_is_null_time(ex))
            continue;
        if (!isRealTime(ex)) {
            m_problem = QStringLiteral("una data esclusa (EXDATE) non è una data valida (%1)").arg(dateText(ex));
            return;
        }
        // Kept with their zone so that excluded() compares them with the starts in the same terms.
        m_exdates << withZone(ex, icaltime_is_utc(ex) ? nullptr : zones.zoneOf(p));
    }
    // RDATEs are only checked here; expand() reads them again.
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype v = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(v.time) ? v.period.start : v.time;
        if (!icaltime_is_null_time(t) && !isRealTime(t)) {
            m_problem = QStringLiteral("una data aggiunta (RDATE) non è una data valida (%1)").arg(dateText(t));
            return;
        }
    }
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (!icaltime_is_null_time(rule.until) && !isRealTime(rule.until)) {
            m_problem = QStringLiteral("la fine della ripetizione (UNTIL) non è una data valida (%1)").arg(dateText(rule.until));
            return;
        }
    }
}

// When either side is a date only, the calendar day decides; otherwise the full times must compare
// equal.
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
    o.order = Occurrence::orderOf(o.start);
    o.length = m_length;
    o.firstDay = o.start.date();
    o.lastDay = o.firstDay;
    if (o.allDay) {
        // Counted in days, not seconds: a day of 23 or 25 hours is one day.
        o.lastDay = o.firstDay.addDays(qMax<qint64>(m_length / Day, 1) - 1);
    } else if (m_length >= Day) {
        // An end at midnight closes the day before.
        const QDateTime end = o.end();
        // A start at 22:00 lasting 26 hours ends at 00:00 two days later, so it covers the start
        // day and the next one; an event shorter than a day stays on its start day even when it
        // runs past midnight.
        o.lastDay = end.time() == QTime(0, 0) ? end.date().addDays(-1) : end.date();
        o.lastDay = qMax(o.lastDay, o.firstDay);
    }
    return o;
}

Expansion EventExpansion::expand(const QDate &from, const QDate &to, int maxOccurrences, qint64 deadlineMs) const
{
    const QDeadlineTimer deadline(deadlineMs);
    Expansion out;
    out.from = from;
    out.to = to;
    // An invalid event gives no occurrences, only the constructor's problem.
    if (!valid()) {
        out.problem = m_problem;
        return out;
    }
    // DTSTART is always a candidate, even before from; the range filter below decides.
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
        // An interval of 0 or less counts as every period.
        if (rule.interval < 1)
            rule.interval = 1;
        // Hours from the start to from, divided by the interval, must stay within half of
        // MaxSteps: a start 5000 days back with interval 1 gives 120000 and is refused.
        if (rule.freq == ICAL_HOURLY_RECURRENCE
            && QDate(m_start.year, m_start.month, m_start.day).daysTo(from) * 24 / rule.interval > MaxSteps / 2) {
            // Hours are walked from the start one by one (libical cannot
            // jump ahead in them): too many to reach the range.
            out.problem = QStringLiteral("ripetizione oraria iniziata troppo lontano nel passato");
            return out;
        }
        const QDate until = icaltime_is_null_time(rule.until)
                                ? QDate()
                                : QDate(rule.until.year, rule.until.month, rule.until.day);
        // Stop the rule at the end of the range, so that no rule, however
        // sparse its matches, runs on for centuries.
        if (!until.isValid() || until > horizon)
            rule.until = floatingEndOf(horizon, allDay());
        // A rule of whole days that started long before the range skips
        // straight to it (libical keeps the rule's step; not with COUNT,
        // which counts from the start, nor below a day, where it would not).
        const QDate skipTo = from.addDays(-(m_length / Day) - 3);
        const bool jump = rule.count == 0 && rule.freq >= ICAL_DAILY_RECURRENCE && rule.freq <= ICAL_YEARLY_RECURRENCE
                          && QDate(m_start.year, m_start.month, m_start.day) < skipTo;
        // PlainRule is used only when enabled and when it can read the rule; if it cannot jump to
        // skipTo, libical's iterator takes over.
        std::optional<PlainRule> plain = m_plainRules ? PlainRule::of(rule, m_start, m_zones) : std::nullopt;
        if (plain && jump && !plain->jumpTo(skipTo))
            plain.reset();
        icalrecur_iterator *it = nullptr;
        if (!plain) {
            it = icalrecur_iterator_new(rule, m_start);
            if (!it) {
                out.problem = QStringLiteral("regola di ripetizione (RRULE) non valida");
                return out;
            }
            if (jump) {
                icaltimetype at = m_start; // its kind and zone, at midnight of that day
                at.year = skipTo.year();
                at.month = skipTo.month();
                at.day = skipTo.day();
                at.hour = at.minute = at.second = 0;
                icalrecur_iterator_set_start(it, at);
            }
        }
        for (int step = 0; step < MaxSteps; ++step) {
            // The deadline is looked at only every 64 steps.
            if ((step & 63) == 63 && deadline.hasExpired()) {
                out.truncated = true;
                out.problem = QStringLiteral("la ripetizione richiede troppo tempo");
                break;
            }
            icaltimetype t = plain ? plain->next() : icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t))
                break;
            t = withZone(t, m_zone);
            const QDate day = toLocal(t, m_zone).date();
            // The walk ends at the first start whose local day lies past to.
            if (day > to)
                break;
            // A start is kept when its day plus its length in days plus one reaches from: with
            // length 0 and from on 10 June, a start on 9 June is kept and one on 8 June is not.
            if (day.addDays(m_length / Day + 1) >= from)
                starts << t;
            // The rule's walk ends once more than twice maxOccurrences plus two starts are
            // gathered.
            if (starts.size() > maxOccurrences * 2 + 2)
                break;
            // Set when the walk used every step without reaching its end.
            if (step == MaxSteps - 1)
                out.truncated = true;
        }
        if (it)
            icalrecur_iterator_free(it);
    }
    for (icalproperty *p = icalcomponent_get_first_property(m_event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(m_event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype v = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(v.time) ? v.period.start : v.time;
        // A period RDATE counts by its start; RDATEs are not limited to the range here but by the
        // filter below.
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
    // Sorted on the numeric order, not on QDateTime, which would ask the system's zone at each
    // comparison.
    std::sort(all.begin(), all.end(), [](const Occurrence &a, const Occurrence &b) { return a.order < b.order; });
    for (const Occurrence &o : all) {
        // Starts with the same local time count once, as when the RRULE yields DTSTART again or an
        // RDATE repeats one.
        if (!out.occurrences.isEmpty() && out.occurrences.last().order == o.order)
            continue;
        // Reaching the limit with occurrences left marks the expansion as truncated.
        if (out.occurrences.size() >= maxOccurrences) {
            out.truncated = true;
            break;
        }
        out.occurrences << o;
    }
    return out;
}

} // namespace vk::ical
