#pragma once

#include <QDate>
#include <QString>

namespace vk {

// ISO 8601 week of a date: weeks start on Monday and belong to the year of
// their Thursday. 31 December may lie in week 1 of the next year, 1 January
// in week 52 or 53 of the year before.
struct IsoWeek {
    int week = 0; // 1..53
    int year = 0; // week-numbering year
};
IsoWeek isoWeekOf(const QDate &date);

// Alternate-period markers stored in VLarc66: "DI" (dispari) for an odd
// period number, "PA" (pari) for an even one.
QString parityMarker(int number);

// The markers an appointment dialog stores for a start date, when the user
// asks for "every other" month, week or year:
//   monthly  -> VLarc66.dayofweek  = month
//   weekly   -> VLarc66.dayofmonth = week   (ISO week number)
//   yearly   -> VLarc66.dayofweek  = year   (ISO week-numbering year)
struct StartMarkers {
    QString month;
    QString week;
    QString year;
};
StartMarkers startMarkersOf(const QDate &start);

// Everything the day filter needs to know about a date D. The three
// "excluded" markers name the marker that does NOT fall on D: on an odd
// month only "DI" appointments (and those without a marker) fall, so
// excludedMonth is "PA".
struct DayPieces {
    QDate date;
    QString dd;          // "07": day of the month, two digits
    QString dddd;        // "giovedì": long weekday name, storage convention (Italian)
    QString mmdd;        // "05/07": month and day with the storage date separator
    QString excludedMonth; // {MP}: "PA" when the month number is odd, else "DI"
    QString excludedWeek;  // {WP}: same for the ISO week number
    QString excludedYear;  // {YP}: same for the ISO week-numbering year
    IsoWeek iso;
    int dayIndex = 0;    // weekday number as VLarc66.dayindex holds it: 1 = Sunday ... 7 = Saturday
    QString isoText;     // "2026-05-07", the value bound as :datefull

    // In the storage convention (Regional::storage()), whatever the locale
    // of the process: the pieces the archive holds.
    static DayPieces of(const QDate &date);
};

} // namespace vk
