#pragma once

#include "interchange/IcalSupport.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace vk::ical {

// What one iCalendar file may ask for. The file itself has no size limit:
// it is read in two streaming passes and never held whole; each object in
// it is bounded instead. None of these is below what the organizer's own
// export writes (an appointment's notes of a few megabytes included).
struct IcsLimits {
    // One content line (after unfolding), text values apart. Longer lines
    // of dates and rules skip their event; longer lines of other properties
    // (an inline attachment, an unknown X- property) are left out.
    static constexpr qint64 MaxLineBytes = 64 * 1024;
    // One SUMMARY, DESCRIPTION or LOCATION, as written in the file: a longer
    // one is cut there, with a remark.
    static constexpr qint64 MaxTextBytes = 4 * 1024 * 1024;
    // One event (its alarms included), as written in the file.
    static constexpr qint64 MaxEventBytes = 16 * 1024 * 1024;
    static constexpr int MaxEventLines = 20000;
    // Time zones: each VTIMEZONE (all of them: sixteen times as much), how
    // many, how many dates they list.
    static constexpr qint64 MaxZoneBytes = 256 * 1024;
    static constexpr int MaxZones = 1000;
    static constexpr int MaxZoneDates = 2000;
    // Changes of one zone rule over its first four years: real zones change
    // once or twice a year.
    static constexpr int MaxZoneRuleChanges = 100;
    static constexpr int MaxEvents = 2000000;
    static constexpr int MaxDepth = 16;
    static constexpr int MaxUidBytes = 2048;
};

// An event as the first pass found it: where it lies in the file and what
// the grouping by UID needs. Its UID and title wait in the reader as the
// file has them (IcsReader::uid(), summary()): a file of a million events
// keeps a million of these.
struct EventSpan {
    qint64 offset = 0;     // of its BEGIN:VEVENT line
    qint64 length = 0;     // through the end of its END:VEVENT line
    qint64 uidAt = 0;      // in the reader's store of texts
    qint64 summaryAt = 0;
    int uidSize = 0;
    int summarySize = 0;
    int calendar = 0;      // the VCALENDAR it belongs to, 0 on
    int problem = -1;      // why it cannot be read at all (IcsReader::problem()); -1 when it can
    bool changedOccurrence = false; // it carries RECURRENCE-ID
};

// One event read in the second pass: its libical component, and the long
// texts kept out of libical's way (its parser slows down with the square
// of a line's length).
class ParsedEvent {
public:
    ParsedEvent() = default;
    ParsedEvent(ParsedEvent &&) = default;
    ParsedEvent &operator=(ParsedEvent &&) = default;

    icalcomponent *component() const { return m_component.get(); }
    // A text property's value as the import uses it: the long text put
    // aside when value is its stand-in.
    QString text(const char *value) const;

    QString problem;       // the event cannot be used; empty when it can
    QStringList remarks;   // texts cut, lines left out
    bool ownShape = false; // read without libical's parser (readOwnEvent)

private:
    friend class IcsReader;
    Component m_component;
    QHash<QString, QString> m_longTexts;
};

// The two passes over one iCalendar file, from any seekable device (a
// regular file, a buffer):
//  1. scan(): the outline. Calendars, their time zones (read, and checked
//     for rules that would take libical forever to expand: only yearly and
//     monthly rules of a few changes a year), and where each event lies;
//     a file that is not a calendar, holds NUL bytes, is cut short or nests
//     too deep is refused here, before anything is imported.
//  2. read(span): one event at a time, in UTF-8 (the file is read as UTF-8
//     when all of it is valid UTF-8, else as Windows-1252), its lines bounded.
class IcsReader {
public:
    IcsReader();
    ~IcsReader();
    IcsReader(const IcsReader &) = delete;
    IcsReader &operator=(const IcsReader &) = delete;

    bool scan(QIODevice &in);
    QString refusal() const { return m_refusal; }

    int calendarCount() const { return int(m_calendars.size()); }
    // A VCALENDAR holding the time zones of one calendar of the file.
    icalcomponent *zonesOf(int calendar) const { return m_calendars.at(size_t(calendar)).get(); }
    const QList<EventSpan> &events() const { return m_events; }
    // An event's UID, trimmed (empty when it has none); its title when
    // short, for the report of a skipped event; why it cannot be read at
    // all (empty when it can).
    QString uid(const EventSpan &span) const;
    QString summary(const EventSpan &span) const;
    QString problem(const EventSpan &span) const;

    ParsedEvent read(QIODevice &in, const EventSpan &span) const;
    // Events of this program's own shapes are read without libical's parser
    // (readOwnEvent) unless this is off: libical alone, to compare with.
    void setOwnShapes(bool on) { m_ownShapes = on; }

private:
    bool refuse(const QString &why);
    bool addZone(int calendar, const QByteArray &text);
    QString decoded(const QByteArray &bytes) const;
    QString storedText(qint64 at, int size) const;

    std::vector<Component> m_calendars;
    QList<EventSpan> m_events;
    QByteArray m_texts;      // the events' UIDs and titles as in the file
    QStringList m_problems;
    QString m_refusal;
    bool m_utf8 = true;
    bool m_ownShapes = true;
    QByteArray m_token; // stand-ins of long texts start with it
};

} // namespace vk::ical
