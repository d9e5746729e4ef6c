/*
 * Prints the zodiac sign, season and moon phase of one date, today's when none is given, either as
 * Italian text or as a single JSON object. The three labels come from the dayinfo functions and
 * are only formatted here.
 */
#include "cli/AgendaListing.h"
#include "cli/Command.h"
#include "tools/DayInfo.h"

#include <cmath>

namespace vk::cli {

namespace {

// Rounds by scaling. For example, 0.4567 with 2 decimals becomes 45.67, rounds to 46 and scales
// back to 0.46. QString::number then drops trailing zeros, so 2.50 prints as 2.5.
QString rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(value * scale) / scale);
}

int runInfo(Context &ctx)
{
    // --json may stand anywhere among the arguments and is not counted as a date; a JSON flag
    // already set on the context also holds.
    bool json = ctx.json;
    QDate date = ctx.today;
    int dates = 0;
    for (const QString &a : ctx.args) {
        if (a == QLatin1String("--json")) {
            json = true;
            continue;
        }
        // A second date argument is refused before it is parsed.
        if (++dates > 1)
            return fail(ctx, QStringLiteral("troppi argomenti: velmora info [AAAA-MM-GG] [--json]"));
        date = parseIsoDate(a);
        // Years outside 1..9999 are refused even when QDate would accept them.
        if (!date.isValid() || date.year() < 1 || date.year() > 9999)
            return fail(ctx, QStringLiteral("data non valida: %1 (usa AAAA-MM-GG)").arg(a));
    }
    const dayinfo::DayLabel sign = dayinfo::zodiac(date);
    const dayinfo::DayLabel season = dayinfo::season(date);
    const dayinfo::MoonPhase moon = dayinfo::moonPhase(date);
    if (json) {
        ctx.out << "{\"zodiac\": \"" << sign.name << "\", \"season\": \"" << season.name
                << "\", \"moon\": {\"illumination\": " << rounded(moon.illumination, 2)
                << ", \"waxing\": " << (moon.waxing ? "true" : "false")
                << ", \"age_days\": " << rounded(moon.ageDays, 1) << "}}" << Qt::endl;
        return 0;
    }
    // The text form shows the illumination as a whole percentage and the age with a decimal comma,
    // so 12.3 days prints as 12,3. The JSON form keeps the fraction and the point.
    QString illumination = rounded(moon.illumination * 100, 0);
    QString age = rounded(moon.ageDays, 1);
    age.replace(QLatin1Char('.'), QLatin1Char(','));
    ctx.out << "Data: " << date.toString(Qt::ISODate) << "\n"
            << "Zodiaco: " << sign.name << " (" << sign.range << ")\n"
            << "Stagione: " << season.name << " (" << season.range << ")\n"
            << "Luna: illuminata al " << illumination << "%, "
            << (moon.waxing ? "crescente" : "calante") << ", età " << age << " giorni" << Qt::endl;
    return 0;
}

} // namespace

VELMORA_COMMAND("info", "info [AAAA-MM-GG] [--json]   segno zodiacale, stagione e fase lunare di una data", runInfo);

} // namespace vk::cli
