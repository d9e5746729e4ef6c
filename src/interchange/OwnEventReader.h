#pragma once

#include "interchange/IcalSupport.h"

#include <QByteArray>

namespace vk::ical {

// A short way to the libical component of an event written in the shapes
// this program's own export writes: the content lines the import hands to
// libical (unfolded, UTF-8, each ending in CR LF, from BEGIN:VEVENT to
// END:VEVENT), built property by property, its values read by hand as
// libical reads them, without libical's parser, which looks every
// property's and parameter's name up one by one.
//
// Only lines known for certain are taken: texts (UID, SUMMARY, DESCRIPTION,
// LOCATION) without parameters; dates and times (DTSTART, DTEND, EXDATE,
// RDATE, RECURRENCE-ID) as a date with VALUE=DATE, a UTC time, a floating
// time or a time with a plain TZID, of the years 1 to 3000; a rule (RRULE) of FREQ, UNTIL and
// INTERVAL; alarms (VALARM) of a TRIGGER without parameters. Anything else
// (another property, parameter or component, a name in lower case, a value
// of another form, a comma libical would split a value at) returns nullptr:
// the caller then hands the lines to libical's parser, which stays the
// reference. Whatever is returned equals what the parser makes of the same
// lines.
Component readOwnEvent(const QByteArray &lines);

} // namespace vk::ical
