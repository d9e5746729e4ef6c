#include "interchange/PlainRule.h"

#include <utility>

namespace vk::ical {

namespace {
bool noneOf(const short *values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// A time the clocks skip in its zone (02:30 on the morning summer time
// begins) is moved on by the hour skipped, as ICU's calendar moves it.
// libical's conversion there and back moves it back by as much.
icaltimetype pastSkippedHour(icaltimetype t)
{
    icaltimetype there = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    there = icaltime_convert_to_zone(there, const_cast<icaltimezone *>(t.zone));
    if (there.hour == t.hour && there.minute == t.minute)
        return t;
    there.zone = t.zone;
    icaltime_adjust(&t, 0, 0, 0, int(icaltime_as_timet(t) - icaltime_as_timet(there)));
    return t;
}

qint64 stepsCovering(qint64 units, qint64 unitsPerStep)
{
    return units <= 0 ? 0 : (units + unitsPerStep - 1) / unitsPerStep;
}
} // namespace

std::optional<PlainRule> PlainRule::of(const icalrecurrencetype &rule, const icaltimetype &start)
{
    const bool days = rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE
                      || rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE;
    if (!days || rule.count != 0 || rule.interval < 1 || rule.week_start != ICAL_MONDAY_WEEKDAY
        || (rule.rscale && *rule.rscale) || rule.skip != ICAL_SKIP_OMIT)
        return std::nullopt;
    if (!noneOf(rule.by_second) || !noneOf(rule.by_minute) || !noneOf(rule.by_hour) || !noneOf(rule.by_day)
        || !noneOf(rule.by_month_day) || !noneOf(rule.by_year_day) || !noneOf(rule.by_week_no)
        || !noneOf(rule.by_month) || !noneOf(rule.by_set_pos))
        return std::nullopt;
    // A start past the iterator's last year, or on a leap second, is left
    // to libical's own handling.
    if (!isRealTime(start) || start.year > LastYear || (!start.is_date && start.second > 59))
        return std::nullopt;
    // Nor a start the clocks skip (02:30 on the morning summer time begins):
    // libical moves it, and the starts after it, an hour on.
    if (!start.is_date && start.zone && !icaltime_is_utc(start)) {
        icaltimetype there = icaltime_convert_to_zone(start, icaltimezone_get_utc_timezone());
        there = icaltime_convert_to_zone(there, const_cast<icaltimezone *>(start.zone));
        if (there.hour != start.hour || there.minute != start.minute)
            return std::nullopt;
    }
    return PlainRule(rule, start);
}

PlainRule::PlainRule(const icalrecurrencetype &rule, const icaltimetype &start)
    : m_freq(rule.freq), m_interval(rule.interval), m_until(rule.until), m_start(start),
      m_first(start.year, start.month, start.day), m_zoned(!start.is_date && start.zone && !icaltime_is_utc(start))
{
}

QDate PlainRule::dayAt(qint64 step) const
{
    const qint64 n = step * m_interval;
    switch (m_freq) {
    case ICAL_DAILY_RECURRENCE:
        return m_first.addDays(n);
    case ICAL_WEEKLY_RECURRENCE:
        return m_first.addDays(7 * n);
    case ICAL_MONTHLY_RECURRENCE: {
        const qint64 month = m_first.month() - 1 + n;
        return QDate(int(m_first.year() + month / 12), int(month % 12) + 1, m_first.day());
    }
    default:
        return QDate(int(m_first.year() + n), m_first.month(), m_first.day());
    }
}

qint64 PlainRule::stepsTo(const QDate &day) const
{
    switch (m_freq) {
    case ICAL_DAILY_RECURRENCE:
        return stepsCovering(m_first.daysTo(day), m_interval);
    case ICAL_WEEKLY_RECURRENCE:
        return stepsCovering(m_first.daysTo(day), 7 * qint64(m_interval));
    case ICAL_MONTHLY_RECURRENCE: {
        const qint64 months = qint64(day.year() - m_first.year()) * 12 + day.month() - m_first.month();
        const qint64 k = stepsCovering(months, m_interval);
        return k * m_interval == months && m_first.day() < day.day() ? k + 1 : k;
    }
    default: {
        const qint64 years = day.year() - m_first.year();
        const qint64 k = stepsCovering(years, m_interval);
        const bool earlier = m_first.month() < day.month() || (m_first.month() == day.month() && m_first.day() < day.day());
        return k * m_interval == years && earlier ? k + 1 : k;
    }
    }
}

bool PlainRule::jumpTo(const QDate &day)
{
    if (!day.isValid() || day.year() > LastYear)
        return false;
    m_step = qMax(m_step, stepsTo(day));
    return true;
}

icaltimetype PlainRule::next()
{
    while (!m_done) {
        const QDate day = dayAt(m_step++);
        if (day.isValid() && day.year() > LastYear)
            break;
        // libical keeps a time moved past the skipped hour for one step
        // more (not in monthly rules, whose days it sets anew each month).
        const std::optional<icaltimetype> carried = std::exchange(m_carried, std::nullopt);
        if (!day.isValid())
            continue; // that month or year lacks the start's day
        icaltimetype t = m_start;
        t.year = day.year();
        t.month = day.month();
        t.day = day.day();
        if (carried) {
            t.hour = carried->hour;
            t.minute = carried->minute;
            t.second = carried->second;
        } else if (m_zoned) {
            const icaltimetype moved = pastSkippedHour(t);
            const bool wasMoved = moved.hour != t.hour || moved.minute != t.minute || moved.day != t.day;
            if (wasMoved && m_freq != ICAL_MONTHLY_RECURRENCE)
                m_carried = moved;
            t = moved;
        }
        if (!icaltime_is_null_time(m_until) && icaltime_compare(t, m_until) > 0)
            break;
        return t;
    }
    m_done = true;
    return icaltime_null_time();
}

} // namespace vk::ical
