#pragma once

#include <QDate>
#include <QString>

namespace vk::dayinfo {

// A label of the day information box: the text shown (with its leading
// blank) and the two lines of its hint (the name and the range of days).
struct DayLabel {
    QString text;     // " Capricorno"
    QString name;     // "Capricorno"
    QString range;    // "dal 22 Dicembre al 20 Gennaio"
    QString hint() const { return name + QLatin1Char('\n') + range; }
};

// The sign of the zodiac of a date, by month and day (both ends of every
// range included; 22 December to 20 January is Capricorn).
DayLabel zodiac(const QDate &date);
// The season of a date by the fixed calendar ranges (21 March spring,
// 21 June summer, 23 September autumn, 22 December winter).
DayLabel season(const QDate &date);

// The phase of the moon at noon (UTC) of a date.
struct MoonPhase {
    double illumination = 0; // lit fraction of the disc, 0 (new) to 1 (full)
    bool waxing = true;      // the lit part grows (new moon -> full moon)
    double ageDays = 0;      // days since the last new moon, 0 to ~29.53
    // Elongation of the moon from the sun in degrees, 0 (new) to 360;
    // 90 first quarter, 180 full, 270 last quarter.
    double elongation = 0;
};

MoonPhase moonPhase(const QDate &date);

// Length of the mean lunation in days.
constexpr double SynodicMonth = 29.530588853;

} // namespace vk::dayinfo
