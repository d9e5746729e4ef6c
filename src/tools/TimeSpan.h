#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace vk::timespan {

// Days and whole years between two dates.
struct DateSpan {
    qint64 days = 0;  // signed: positive when the second date is later
    int years = 0;    // whole years, never negative
};

// Days: the second date's day number minus the first's. Years: the
// calendar anniversaries of the earlier date reached by the later one
// (1 March 2023 to 1 March 2024 is one year, to 29 February 2024 none). An
// anniversary of 29 February falls on 28 February in a common year, as a
// date moved on by whole years does.
DateSpan between(const QDate &first, const QDate &second);

// Hours, minutes, seconds and milliseconds between two times of the same
// day: each counts the whole absolute difference in its own unit (1 h 30 m
// gives 1, 90, 5400, 5400000), none is a remainder.
struct TimeSpan {
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 milliseconds = 0;
};

TimeSpan between(const QTime &first, const QTime &second);

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.zzz" (one or two digits for the hour,
// one to three for the milliseconds); nullopt for anything else.
std::optional<QTime> parseTime(const QString &text);

} // namespace vk::timespan
