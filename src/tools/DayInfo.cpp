/*
 * Maps a date to its zodiac sign and season by packing its month and day as mmdd and comparing
 * that against fixed inclusive ranges. It also estimates the moon's phase from the date's Julian
 * day. Both lookups scan their table in order and fall back to a separate range for the period
 * that crosses the year end, so neither table needs an entry that wraps. For the moon, one
 * elongation angle gives the lit fraction, the waxing flag and the age in days.
 */
#include "tools/DayInfo.h"

#include <array>
#include <cmath>

namespace vk::dayinfo {

namespace {

// One inclusive day range with its label texts; the fallback ranges leave from and to at 0 because
// they are never compared.
struct Range {
    int from;    // mmdd
    int to;      // mmdd
    const char *name;
    const char *range;
};

// Capricorn wraps around the year end: it is the answer when no range matches.
constexpr Range CapricornRange{0, 0, "Capricorno", "dal 22 Dicembre al 20 Gennaio"};
constexpr std::array<Range, 11> ZodiacRanges{{
    {321, 420, "Ariete", "dal 21 Marzo al 20 Aprile"},
    {421, 520, "Toro", "dal 21 Aprile al 20 Maggio"},
    {521, 621, "Gemelli", "dal 21 Maggio al 21 Giugno"},
    {622, 722, "Cancro", "dal 22 Giugno al 22 Luglio"},
    {723, 823, "Leone", "dal 23 Luglio al 23 Agosto"},
    {824, 922, "Vergine", "dal 24 Agosto al 22 Settembre"},
    {923, 1022, "Bilancia", "dal 23 Settembre al 22 Ottobre"},
    {1023, 1122, "Scorpione", "dal 23 Ottobre al 22 Novembre"},
    {1123, 1221, "Sagittario", "dal 23 Novembre al 21 Dicembre"},
    {121, 219, "Acquario", "dal 21 Gennaio al 19 Febbraio"},
    {220, 320, "Pesci", "dal 20 Febbraio al 20 Marzo"},
}};

constexpr Range WinterRange{0, 0, "Inverno", "dal 22 Dicembre al 20 Marzo"};
constexpr std::array<Range, 3> SeasonRanges{{
    {321, 620, "Primavera", "dal 21 Marzo al 20 Giugno"},
    {621, 922, "Estate", "dal 21 Giugno al 22 Settembre"},
    {923, 1221, "Autunno", "dal 23 Settembre al 21 Dicembre"},
}};

DayLabel toLabel(const Range &r)
{
    const QString name = QString::fromUtf8(r.name);
    return {QLatin1Char(' ') + name, name, QString::fromUtf8(r.range)};
}

template <std::size_t N>
DayLabel lookUp(const QDate &date, const std::array<Range, N> &ranges, const Range &otherwise)
{
    // Packing as month * 100 + day turns calendar order into integer order (3 March is 303, 21
    // March is 321), so two comparisons test a range. For example, 25 December gives 1225, which
    // is above Sagittario's 1221 and outside every other range, so it falls to the fallback.
    const int mmdd = date.month() * 100 + date.day();
    for (const Range &r : ranges)
        if (mmdd >= r.from && mmdd <= r.to)
            return toLabel(r);
    return toLabel(otherwise);
}

double normalizedDegrees(double deg)
{
    // fmod keeps the sign of its argument, so -30 stays -30 and is then moved to 330; results lie
    // in [0, 360).
    deg = std::fmod(deg, 360.0);
    return deg < 0 ? deg + 360.0 : deg;
}

double sinDeg(double deg)
{
    return std::sin(deg * M_PI / 180.0);
}

} // namespace

DayLabel zodiac(const QDate &date)
{
    return lookUp(date, ZodiacRanges, CapricornRange);
}

DayLabel season(const QDate &date)
{
    return lookUp(date, SeasonRanges, WinterRange);
}

MoonPhase moonPhase(const QDate &date)
{
    // Julian day of noon UTC of the date, centuries from J2000.0.
    const double jd = double(date.toJulianDay());
    const double t = (jd - 2451545.0) / 36525.0;
    // Mean elongation of the moon, mean anomalies of the sun and the moon
    // (degrees), and the main periodic terms of the phase angle.
    const double d = normalizedDegrees(297.8501921 + 445267.1114034 * t - 0.0018819 * t * t
                                       + t * t * t / 545868.0);
    const double m = normalizedDegrees(357.5291092 + 35999.0502909 * t - 0.0001536 * t * t);
    const double mm = normalizedDegrees(134.9633964 + 477198.8675055 * t + 0.0087414 * t * t
                                        + t * t * t / 69699.0);
    const double phaseAngle = 180.0 - d - 6.289 * sinDeg(mm) + 2.100 * sinDeg(m)
                              - 1.274 * sinDeg(2 * d - mm) - 0.658 * sinDeg(2 * d)
                              - 0.214 * sinDeg(2 * mm) - 0.110 * sinDeg(d);
    MoonPhase p;
    // Elongation and phase angle add up to 180: a phase angle of 180 gives elongation 0, the new
    // moon.
    p.elongation = normalizedDegrees(180.0 - phaseAngle);
    p.illumination = (1.0 - std::cos(p.elongation * M_PI / 180.0)) / 2.0;
    p.waxing = p.elongation < 180.0;
    // Age grows linearly with elongation: 90 degrees gives 90/360 of 29.53, about 7.38 days.
    p.ageDays = p.elongation / 360.0 * SynodicMonth;
    return p;
}

} // namespace vk::dayinfo
