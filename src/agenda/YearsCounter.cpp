/*
 * Counts the whole years between two dates and writes them for the dialog and for the panel; both
 * texts take the count from fullYears().
 */
#include "agenda/YearsCounter.h"

#include "platform/Regional.h"

namespace vk::years {

int fullYears(const QDate &start, const QDate &date)
{
    // Invalid dates, or the same date twice, give 0.
    if (!start.isValid() || !date.isValid() || start == date)
        return 0;
    int n = date.year() - start.year();
    // The year is not complete until its month and day are reached. Start 15 Jun 1980 and date 14
    // Jun 2025 give 45 - 1 = 44.
    if (date.month() < start.month() || (date.month() == start.month() && date.day() < start.day()))
        --n;
    return n;
}

QString dialogText(const QDate &start, const QDate &today, const Regional &regional)
{
    const QString pattern = QStringLiteral("dd mmm yyyy");
    return QStringLiteral("Conteggio anni: %1 - Periodo: %2 - %3")
        .arg(fullYears(start, today))
        .arg(regional.format(pattern, start), regional.format(pattern, today));
}

QString panelText(const QDate &start, const QDate &today)
{
    return QString::number(fullYears(start, today)) + QStringLiteral(" anni") + QString(26, QLatin1Char(' '));
}

} // namespace vk::years
