#pragma once

#include "interchange/CalendarExport.h"
#include "interchange/ExportRow.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <array>

namespace vk::exportrow {

// The VEVENT of one exported appointment as a libical component: every
// shape, every zone, every text.
class EventComponent {
public:
    EventComponent(const CalendarExportOptions &o, icaltimezone *zone, const QDateTime &stamp);

    icalcomponent *event(const Row &r, const Shape &s, const QString &uid) const;
    // One more day of the appointment, or one less, as RDATE or EXDATE.
    void addDate(icalcomponent *ev, icalproperty_kind kind, const QDate &day, const Row &r) const;

private:
    icaltimetype at(const QDate &day, const QTime &time) const;
    icaltimetype untilValue(const QDate &day, bool timed) const;
    static icalcomponent *alarm(const QString &text, int days);

    const CalendarExportOptions m_options;
    icaltimezone *m_zone;
    icaltimetype m_stamp;
};

// The same VEVENT written straight as text, byte for byte as libical
// writes the component, for the events most appointments make: a simple
// shape (isSimple()), all day or timed in a zone of its own name or in UTC
// (a system that runs on UTC writes its times as UTC times). Texts
// that libical would escape or fold, and web addresses, are written by
// libical itself, one property at a time. The lines that only the zone,
// the kind and the options decide are taken once from libical's own
// writing of a sample event.
class EventText {
public:
    EventText(const CalendarExportOptions &o, icaltimezone *zone, const EventComponent &component);

    // Whether the event of r can be written here.
    bool handles(const Row &r, const Shape &s) const;
    QByteArray event(const Row &r, const Shape &s, const QString &uid, const QList<QDate> &exdates,
                     const QList<QDate> &rdates) const;

private:
    enum Prefix { Start, End, Exdate, Rdate, PrefixCount };
    // lines: the value's line breaks made iCalendar's first (plainLines()).
    void appendText(QByteArray &out, const char *name, const QString &value, bool lines = true) const;
    static void appendDate(QByteArray &out, const QDate &d);
    void appendTime(QByteArray &out, const QDate &d, const QTime &t) const;
    // A time of the appointment (hours and minutes) in the export's zone.
    void appendLocalTime(QByteArray &out, const QDate &d, const QTime &t) const;
    void appendValue(QByteArray &out, const QDate &d, const Row &r) const;

    CalendarExportOptions m_options;
    bool m_zoned = false; // times carry a zone: a named one or UTC
    bool m_utc = false;   // times end in "Z"
    std::array<QByteArray, PrefixCount> m_timed, m_allDay; // "DTSTART;TZID=Europe/Rome:"
    QByteArray m_stamp;                                    // "DTSTAMP:...\r\n"
    std::array<QByteArray, 4> m_categories;                // by kind
    QByteArray m_alarmTrigger, m_advanceTrigger;           // "TRIGGER:...\r\n"
};

} // namespace vk::exportrow
