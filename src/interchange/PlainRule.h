#pragma once

#include "interchange/IcalSupport.h"

#include <QDate>

#include <optional>

namespace vk::ical {

// The starts of a rule that only repeats its start: every N days, weeks,
// months or years, with or without UNTIL, no COUNT and no BY part. They are
// worked out here as libical's iterator gives them (a day the month or year
// lacks, 31 April or 29 February of a common year, is skipped; UNTIL is
// compared as libical compares it; nothing after the year 2582), without
// the iterator, which opens an ICU calendar each time.
class PlainRule {
public:
    // Empty when the rule is not of this kind, or the start is one libical
    // handles on its own terms (a time of day its zone ever skips, a year
    // before the first or after the last): its iterator serves then.
    static std::optional<PlainRule> of(const icalrecurrencetype &rule, const icaltimetype &start,
                                       const ZoneResolver &zones);

    // Goes on from the first start on or after day, as
    // icalrecur_iterator_set_start() at midnight of that day does: the step
    // is still counted from the rule's start. False (nothing moved) for a
    // day libical would not jump to.
    bool jumpTo(const QDate &day);
    // The next start, a null time after the last.
    icaltimetype next();

    // The first whole year of the Gregorian calendar, the last year
    // libical's iterator reaches.
    static constexpr int FirstYear = 1583;
    static constexpr int LastYear = 2582;

private:
    PlainRule(const icalrecurrencetype &rule, const icaltimetype &start);
    // The start step times the interval away from the rule's start, or an
    // invalid date when that month lacks the start's day.
    QDate dayAt(qint64 step) const;
    // Steps from the rule's start to the first start on or after day.
    qint64 stepsTo(const QDate &day) const;

    icalrecurrencetype_frequency m_freq;
    int m_interval;
    icaltimetype m_until;
    icaltimetype m_start;
    QDate m_first;
    qint64 m_step = 0;
    bool m_done = false;
};

} // namespace vk::ical
