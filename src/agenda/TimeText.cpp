/*
 * Converts between the text of a time field, the five-character stored time and QTime. isBlank()
 * is the shared test. toStored(), shown() and parse() each check it first, so a mask such as
 * "__:__" or "  .  " means no time everywhere.
 */
#include "agenda/TimeText.h"

#include <QRegularExpression>

namespace vk {

namespace timetext {

QString blank(QChar separator)
{
    // The stored form, asked for with every appointment written: one text.
    static const QString stored = QStringLiteral("  ") + StoredSeparator + QStringLiteral("  ");
    if (separator == StoredSeparator)
        return stored;
    return QStringLiteral("  ") + separator + QStringLiteral("  ");
}

bool isBlank(QStringView text)
{
    for (const QChar c : text) {
        // NEL is white space to Unicode, yet a control a terminal acts on.
        const bool space = c.isSpace() && c.unicode() != 0x85;
        if (!space && c != QLatin1Char('_') && c != QLatin1Char(':') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

namespace {
bool allDigits(const QString &s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // An empty text is not all digits. So a hour left blank, as in " :30", is refused.
    return !s.isEmpty();
}
} // namespace

std::optional<QString> toStored(const QString &fieldText, QChar separator)
{
    // A blank field is always stored with ":", whatever separator the field showed.
    if (isBlank(fieldText))
        return blank(StoredSeparator);
    const int at = fieldText.indexOf(separator);
    if (at < 0)
        return std::nullopt;
    // The hour may lack its first digit (" 9"), the minutes never lack one.
    const QString hour = fieldText.left(at).trimmed();
    const QString minute = fieldText.mid(at + 1);
    // With separator ".", " 9.05" gives hour "9" and minute "05", stored as "09:05". "9.5" is
    // refused because the minute has one digit, and "123.05" because the hour has three.
    if (hour.size() > 2 || !allDigits(hour) || minute.size() != 2 || !allDigits(minute))
        return std::nullopt;
    const int h = hour.toInt();
    const int m = minute.toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return QStringLiteral("%1%2%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(StoredSeparator)
        .arg(m, 2, 10, QLatin1Char('0'));
}

QString toField(const QString &stored, QChar separator)
{
    if (stored.isEmpty())
        return blank(separator);
    // Takes the first two and the last two characters whatever lies between. With ".", "09:05"
    // shows as "09.05"; an empty stored text shows the blank mask of that separator.
    return stored.left(2) + separator + stored.right(2);
}

QString shown(const QString &stored)
{
    return isBlank(stored) ? QString() : stored;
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
    // This also refuses "24:00", since 24 is over 23.
    if (h > 23 || n > 59 || s > 59)
        return std::nullopt;
    return QTime(h, n, s);
}

QString invalidFromMessage()
{
    return QStringLiteral("Il valore immesso nel campo \"Dalle\" non è un orario valido.");
}

QString invalidToMessage()
{
    return QStringLiteral("Il valore immesso nel campo \"Alle\" non è un orario valido.");
}

} // namespace timetext

QString upperFirstAscii(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar c = text.at(0);
    // Only a to z are raised; accented or other non-ASCII letters stay as typed.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QChar(c.unicode() - 'a' + 'A') + text.mid(1);
    return text;
}

} // namespace vk
