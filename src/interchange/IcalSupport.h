#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <memory>

// libical, the reference library of the iCalendar format, behind a few
// helpers the calendar export and import share.
extern "C" {
#include <libical/ical.h>
}

namespace vk::ical {

// Sets libical up once: its errors are reported, never fatal.
void init();

struct ComponentFree {
    void operator()(icalcomponent *c) const
    {
        if (c)
            icalcomponent_free(c);
    }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

QString text(const char *utf8);
QByteArray utf8(const QString &s);

// The local time zone as libical knows it, named by its plain location
// ("Europe/Rome") as the big calendar services name zones: the UTC zone when
// the system runs on UTC, nullptr when libical has no zone by the system
// zone's name (times are then written without zone, "floating", read as
// local everywhere).
icaltimezone *localZone();

// True when a value read from a calendar names a real day (and time): libical
// takes 30 February, month 13 or 25:61 as they are written.
bool isRealTime(const icaltimetype &t);

// Values for DTSTART and friends.
icaltimetype dateValue(const QDate &date);
icaltimetype dateTimeValue(const QDate &date, const QTime &time, icaltimezone *zone);
// A UTC value for the end of a local day, for UNTIL of a rule with local times.
icaltimetype endOfLocalDayUtc(const QDate &date);

// Time zones of a calendar being read: the TZID of a property is looked up
// among the calendar's own VTIMEZONEs, then among the system's zones by its
// location (also inside a prefix such as "/mozilla.org/20050126_1/"), then as
// a Windows zone name; an unknown TZID reads as local time.
class ZoneResolver {
public:
    explicit ZoneResolver(icalcomponent *calendar) : m_calendar(calendar) {}
    // The zone of a date-time property (nullptr: floating / local).
    icaltimezone *zoneOf(icalproperty *prop) const;
    icaltimezone *zoneByTzid(const QString &tzid) const;
    // localZone() and the system's zone name, read once while the calendar
    // is read (each reading asks the system's files).
    icaltimezone *local() const;
    const QByteArray &systemId() const;

private:
    void readLocal() const;

    icalcomponent *m_calendar;
    mutable bool m_localRead = false;
    mutable icaltimezone *m_local = nullptr;
    mutable QByteArray m_systemId;
};

// A value of the calendar as local date and time: DATE values give the
// date at midnight; UTC and zoned values are converted to the local zone;
// floating values are taken as local.
QDateTime toLocal(icaltimetype t, icaltimezone *zone);
// The value with its zone, as libical compares instants.
icaltimetype withZone(icaltimetype t, icaltimezone *zone);

} // namespace vk::ical
