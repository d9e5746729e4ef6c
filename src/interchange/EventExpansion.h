#pragma once

#include "interchange/IcalSupport.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QSet>
#include <QString>

namespace vk::ical {

// One occurrence of a calendar event, in local time.
struct Occurrence {
    icaltimetype raw{};   // its start as the event writes it (for EXDATE)
    QDateTime start;      // local
    qint64 length = 0;    // seconds
    // Local; equal to start when the event has no length. Worked out when
    // asked (it asks the system's zone).
    // An all-day event ends at the midnight its days lead to, whatever the
    // clock changes on the way.
    QDateTime end() const
    {
        if (allDay && length)
            return QDateTime(start.date().addDays(length / 86400), QTime(0, 0));
        return length ? start.addSecs(length) : start;
    }
    bool allDay = false;
    QDate firstDay;       // the days it covers: an all-day event every day up
    QDate lastDay;        // to the one before its end, a timed event its start
                          // day (and the following ones when it lasts a day or more)
    qint64 order = 0;     // its local start as a number, for sorting (comparing
                          // local date-times asks the system's zone each time)

    static qint64 orderOf(const QDateTime &local)
    {
        return local.date().toJulianDay() * 86400000 + local.time().msecsSinceStartOfDay();
    }
};

// The occurrences of an event between two local dates: DTSTART, its RRULEs
// and RDATEs, less its EXDATEs. Bounded however the rule reads: frequencies
// below an hour are not expanded, rules stop at the end of the range, rules
// of whole days start at the range, at most maxOccurrences are returned
// (truncated is then set), and an expansion stops at a deadline. Dates that
// are no real day (30 February) make the event invalid.
struct Expansion {
    QList<Occurrence> occurrences; // in order of start
    bool truncated = false;
    QString problem;               // why the event cannot be expanded; empty when it can
    QDate from, to;                // the range asked

    // The days of the range the occurrences cover.
    QSet<QDate> days() const;
};

class EventExpansion {
public:
    EventExpansion(icalcomponent *event, const ZoneResolver &zones);

    // The event's start, its zone, its length.
    bool valid() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    icaltimetype start() const { return m_start; }
    icaltimezone *zone() const { return m_zone; }
    bool allDay() const { return m_start.is_date != 0; }
    qint64 lengthSeconds() const { return m_length; }

    Occurrence occurrenceAt(icaltimetype raw) const;
    // At most maxOccurrences, and no longer than deadlineMs: a rule that
    // takes longer stops with problem set.
    static constexpr qint64 DeadlineMs = 2000;
    Expansion expand(const QDate &from, const QDate &to, int maxOccurrences, qint64 deadlineMs = DeadlineMs) const;

    // Rules that only repeat the start (PlainRule) are walked without
    // libical's iterator; off, libical's iterator walks every rule.
    void setPlainRules(bool on) { m_plainRules = on; }

private:
    bool excluded(icaltimetype t) const;

    icalcomponent *m_event;
    const ZoneResolver &m_zones;
    icaltimetype m_start{};
    icaltimezone *m_zone = nullptr;
    qint64 m_length = 0;
    QList<icaltimetype> m_exdates;
    QString m_problem;
    bool m_plainRules = true;
};

} // namespace vk::ical
