/*
 * Measures spans between two dates or two times of day, and parses clock text into a QTime. If
 * either input is invalid, the span is returned with every field at zero.
 */
#include "tools/TimeSpan.h"

#include <QRegularExpression>

namespace vk::timespan {

DateSpan between(const QDate &first, const QDate &second)
{
    DateSpan span;
    if (!first.isValid() || !second.isValid())
        return span;
    span.days = first.daysTo(second);
    const QDate from = qMin(first, second);
    const QDate to = qMax(first, second);
    int years = to.year() - from.year();
    // The last anniversary may still lie ahead of the later date.
    if (years > 0 && from.addYears(years) > to)
        --years;
    span.years = years;
    return span;
}

TimeSpan between(const QTime &first, const QTime &second)
{
    TimeSpan span;
    if (!first.isValid() || !second.isValid())
        return span;
    const qint64 ms = qAbs(qint64(first.msecsTo(second)));
    span.hours = ms / 3600000;
    span.minutes = ms / 60000;
    span.seconds = ms / 1000;
    span.milliseconds = ms;
    return span;
}

std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString fraction = m.captured(4);
    // The fraction is padded on the right, so ".5" means 500 ms and ".05" means 50 ms.
    const int ms = fraction.isEmpty() ? 0 : fraction.leftJustified(3, QLatin1Char('0')).toInt();
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms);
    // The pattern lets through an hour such as 25 or minutes such as 75; QTime rejects them here.
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace vk::timespan
