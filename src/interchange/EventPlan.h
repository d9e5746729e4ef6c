#pragma once

#include "agenda/AppointmentDraft.h"
#include "interchange/EventExpansion.h"
#include "interchange/IcsReader.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace vk::ical {

// The events of one calendar that share a UID: the event itself and the
// occurrences the calendar changed (RECURRENCE-ID).
struct EventGroup {
    QString uid;
    icalcomponent *master = nullptr;      // nullptr when only changed occurrences came
    QList<icalcomponent *> overrides;
    const ZoneResolver *zones = nullptr;
    const ParsedEvent *masterEvent = nullptr; // the long texts of the master, when read by IcsReader

    // A text property's value of the master (a long one from aside).
    QString text(const char *value) const { return masterEvent ? masterEvent->text(value) : ical::text(value); }
};

// What one calendar event becomes in the organizer.
class EventPlan {
public:
    enum class Shape {
        Single,  // one one-shot appointment (a period when it covers several days)
        Kind,    // one appointment of the kind the rule maps to
        Expand,  // one-shot appointments, one per occurrence
        Skip
    };

    EventPlan(const EventGroup &group, QChar timeSeparator);

    Shape shape() const { return m_shape; }
    // Why the event is skipped or expanded.
    QString reason() const { return m_reason; }
    QString summary() const { return m_summary; }
    // The appointment (Single, Kind); for Expand the fields every occurrence shares.
    const AppointmentDraft &draft() const { return m_draft; }
    // The event has dates the rule alone does not give (EXDATE, RDATE,
    // changed occurrences): a kind cannot keep them.
    bool hasExceptions() const { return m_hasExceptions; }
    // The kind's own rule gives exactly the calendar's days (Shape::Kind
    // only): no need to compare them day by day.
    bool kindKeepsDays() const { return m_shape == Shape::Kind && m_sameDays; }
    // Why the organizer's rule of the kind may part from the calendar's.
    QString ruleNote() const;

    // Turns the plan into an expansion (the kind would not keep the
    // calendar's days).
    void expandInstead(const QString &reason);

    // The occurrences between two dates, changed occurrences applied.
    Expansion occurrences(const QDate &from, const QDate &to, int maxOccurrences) const;
    // One one-shot appointment for an occurrence.
    AppointmentDraft occurrenceDraft(const Occurrence &o) const;

private:
    void readFields(icalcomponent *ev);
    void classify(icalcomponent *ev);
    void mapRule(const icalrecurrencetype &rule, const Occurrence &first);
    QString timeText(const QTime &t) const;
    bool onLocalClock() const;

    const EventGroup &m_group;
    QChar m_sep;
    icalcomponent *m_event = nullptr;       // the master, or the only changed occurrence
    std::unique_ptr<EventExpansion> m_expansion;
    Shape m_shape = Shape::Skip;
    QString m_reason;
    QString m_summary;
    AppointmentDraft m_draft;
    bool m_hasExceptions = false;
    bool m_sameDays = false;
    int m_interval = 1;
    icalrecurrencetype_frequency m_freq = ICAL_NO_RECURRENCE;
};

} // namespace vk::ical
