/*
 * Recognises the blank forms of a time field and reads a typed time into a QTime. Blanks,
 * malformed text and values outside 00:00:00 to 23:59:59 give no value.
 */
#include "reminders/TimeText.h"

#include <QRegularExpression>

namespace vk::timetext {

bool isBlank(const QString &text)
{
    if (text == BlankColon || text == BlankPoint)
        return true;
    return text.trimmed().isEmpty();
}

std::optional<QTime> parse(const QString &text)
{
    if (isBlank(text))
        return std::nullopt;
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int n = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // "24:00" fails here because the hour is above 23.
    if (h > 23 || n > 59 || s > 59)
        return std::nullopt;
    return QTime(h, n, s);
}

} // namespace vk::timetext
