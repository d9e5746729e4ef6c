#include "agenda/DayPieces.h"

#include "platform/Regional.h"
#include "store/Query.h"

#include <array>

namespace vk {

IsoWeek isoWeekOf(const QDate &date)
{
    if (!date.isValid())
        return {};
    // The Thursday of the date's Monday-based week decides the year.
    const QDate thursday = date.addDays(3 - (date.dayOfWeek() - 1));
    const int year = thursday.year();
    const int week = int(QDate(year, 1, 1).daysTo(thursday) / 7) + 1;
    return {week, year};
}

QString parityMarker(int number)
{
    return number % 2 != 0 ? QStringLiteral("DI") : QStringLiteral("PA");
}

namespace {
QString otherMarker(int number)
{
    return number % 2 != 0 ? QStringLiteral("PA") : QStringLiteral("DI");
}
} // namespace

StartMarkers startMarkersOf(const QDate &start)
{
    const IsoWeek iso = isoWeekOf(start);
    return {parityMarker(start.month()), parityMarker(iso.week), parityMarker(iso.year)};
}

DayPieces DayPieces::of(const QDate &date)
{
    const Regional &regional = Regional::storage();
    DayPieces p;
    p.date = date;
    if (date.isValid()) {
        // Each formatted piece hangs on one part of the date alone: it is
        // worked out once for each day of the month, weekday and day of the
        // year (an import asks for them thousands of times, at three
        // thousand instructions each).
        static thread_local std::array<QString, 32> days;
        static thread_local std::array<QString, 8> weekdays;
        static thread_local std::array<QString, 13 * 32> monthDays;
        auto known = [&](QString &piece, const char *pattern) -> const QString & {
            if (piece.isNull())
                piece = regional.format(QLatin1String(pattern), date);
            return piece;
        };
        p.dd = known(days[size_t(date.day())], "dd");
        p.dddd = known(weekdays[size_t(date.dayOfWeek())], "dddd");
        p.mmdd = known(monthDays[size_t(date.month() * 32 + date.day())], "mm/dd");
    } else {
        p.dd = regional.format(QStringLiteral("dd"), date);
        p.dddd = regional.format(QStringLiteral("dddd"), date);
        p.mmdd = regional.format(QStringLiteral("mm/dd"), date);
    }
    p.iso = isoWeekOf(date);
    p.excludedMonth = otherMarker(date.month());
    p.excludedWeek = otherMarker(p.iso.week);
    p.excludedYear = otherMarker(p.iso.year);
    p.dayIndex = date.dayOfWeek() % 7 + 1;
    p.isoText = Query::isoDate(date);
    return p;
}

} // namespace vk
