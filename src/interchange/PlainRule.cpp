#include "interchange/PlainRule.h"

namespace vk::ical {

namespace {
bool noneOf(const short *values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

qint64 stepsCovering(qint64 units, qint64 unitsPerStep)
{
    return units <= 0 ? 0 : (units + unitsPerStep - 1) / unitsPerStep;
}
} // namespace

std::optional<PlainRule> PlainRule::of(const icalrecurrencetype &rule, const icaltimetype &start,
                                       const ZoneResolver &zones)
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
    // A start past the iterator's last year, before the first whole year of
    // the Gregorian calendar (libical's calendar counts the days before it
    // as Julian ones: a rule begun in 1582 walks ten days off), or on a leap
    // second, is left to libical's own handling; so is a time of day
    // the start's zone ever skips: libical's calendar moves such times an
    // hour on, on that day and, as its state has it, on other days.
    if (!isRealTime(start) || start.year > LastYear || start.year < FirstYear
        || (!start.is_date && start.second > 59))
        return std::nullopt;
    if (!start.is_date && !icaltime_is_utc(start) && start.zone
        && zones.maySkip(const_cast<icaltimezone *>(start.zone), start.hour * 3600 + start.minute * 60 + start.second))
        return std::nullopt;
    return PlainRule(rule, start);
}

PlainRule::PlainRule(const icalrecurrencetype &rule, const icaltimetype &start)
    : m_freq(rule.freq), m_interval(rule.interval), m_until(rule.until), m_start(start),
      m_first(start.year, start.month, start.day)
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
        if (!day.isValid())
            continue; // that month or year lacks the start's day
        icaltimetype t = m_start;
        t.year = day.year();
        t.month = day.month();
        t.day = day.day();
        if (!icaltime_is_null_time(m_until) && icaltime_compare(t, m_until) > 0)
            break;
        return t;
    }
    m_done = true;
    return icaltime_null_time();
}

} // namespace vk::ical
