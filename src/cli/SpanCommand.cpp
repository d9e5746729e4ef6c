/*
 * Computes the span between two dates, in days and years, or between two times of day, in hours,
 * minutes, seconds and milliseconds, printed as text or as JSON. Each argument is tried first as a
 * date, then as a time, and both must be of the same sort.
 */
#include "cli/Command.h"
#include "tools/TimeSpan.h"

namespace vk::cli {

namespace {

// An ISO date with a year from 1 to 9999; anything else gives nullopt.
std::optional<QDate> parseDate(const QString &text)
{
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return std::nullopt;
    return d;
}

const char *const kUsage = "velmora span AAAA-MM-GG AAAA-MM-GG | velmora span hh:mm[:ss[.zzz]] hh:mm[:ss[.zzz]]";

int runSpan(Context &ctx)
{
    // --json may stand anywhere; every other argument is a value, and exactly two values are
    // needed.
    bool json = ctx.json;
    QStringList values;
    for (const QString &a : ctx.args) {
        if (a == QLatin1String("--json"))
            json = true;
        else
            values << a;
    }
    if (values.size() != 2)
        return fail(ctx, QStringLiteral("servono due date o due orari: %1").arg(QString::fromLatin1(kUsage)));

    const auto d1 = parseDate(values[0]);
    const auto d2 = parseDate(values[1]);
    // Dates are tried first, so two valid dates never reach the time parse.
    if (d1 && d2) {
        const timespan::DateSpan s = timespan::between(*d1, *d2);
        if (json)
            ctx.out << "{\"days\": " << s.days << ", \"years\": " << s.years << "}" << Qt::endl;
        else
            ctx.out << "Giorni trascorsi: " << s.days << "\nAnni trascorsi: " << s.years << Qt::endl;
        return 0;
    }
    const auto t1 = timespan::parseTime(values[0]);
    const auto t2 = timespan::parseTime(values[1]);
    if (t1 && t2) {
        const timespan::TimeSpan s = timespan::between(*t1, *t2);
        if (json)
            ctx.out << "{\"hours\": " << s.hours << ", \"minutes\": " << s.minutes << ", \"seconds\": " << s.seconds
                    << ", \"milliseconds\": " << s.milliseconds << "}" << Qt::endl;
        else
            ctx.out << "in Ore: " << s.hours << "\nin Minuti: " << s.minutes << "\nin Secondi: " << s.seconds
                    << "\nin Millisecondi: " << s.milliseconds << Qt::endl;
        return 0;
    }
    // When neither pair matched, the message tells a date mixed with a time apart from an argument
    // that is neither.
    const bool firstOk = d1 || t1;
    const bool secondOk = d2 || t2;
    if (firstOk && secondOk)
        return fail(ctx, QStringLiteral("una data e un orario non si confrontano: %1 %2").arg(values[0], values[1]));
    return fail(ctx, QStringLiteral("né una data né un orario: %1 (usa AAAA-MM-GG oppure hh:mm[:ss[.zzz]])")
                         .arg(firstOk ? values[1] : values[0]));
}

} // namespace

VELMORA_COMMAND("span", "span DATA1 DATA2 | span ORA1 ORA2 [--json]   giorni e anni tra due date, ore, minuti, secondi e millisecondi tra due orari", runSpan);

} // namespace vk::cli
