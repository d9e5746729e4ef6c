#include "agenda/DayPieces.h"

#include "platform/Regional.h"
#include "store/Query.h"

#include <QHash>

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
    // A date's pieces never change: those of the last few thousand dates
    // asked for are kept (an import asks for the same days again and again,
    // and three formatted texts cost ten thousand instructions).
    constexpr qsizetype Kept = 4096;
    static thread_local QHash<qint64, DayPieces> known;
    const qint64 day = date.toJulianDay();
    if (const auto it = known.constFind(day); it != known.constEnd() && date.isValid())
        return *it;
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
    if (date.isValid()) {
        if (known.size() >= Kept)
            known.clear();
        known.insert(day, p);
    }
    return p;
}

} // namespace vk
