#include "agenda/DayPieces.h"

#include "platform/Regional.h"
#include "store/Query.h"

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
    p.dd = regional.format(QStringLiteral("dd"), date);
    p.dddd = regional.format(QStringLiteral("dddd"), date);
    p.mmdd = regional.format(QStringLiteral("mm/dd"), date);
    p.iso = isoWeekOf(date);
    p.excludedMonth = otherMarker(date.month());
    p.excludedWeek = otherMarker(p.iso.week);
    p.excludedYear = otherMarker(p.iso.year);
    p.dayIndex = date.dayOfWeek() % 7 + 1;
    p.isoText = Query::isoDate(date);
    return p;
}

} // namespace vk
