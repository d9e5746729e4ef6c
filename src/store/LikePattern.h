#pragma once

#include <QString>

namespace vk {

// A LIKE pattern that matches text anywhere, with % and _ typed by the user
// taken literally. Statements using it end the comparison with
// "ESCAPE '\'".
inline QString likeContainsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

inline bool isAsciiText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

// "column contains text" in any letter case, text bound as :param with
// likeContainsValue(). The engine's LIKE ignores the case of ASCII letters
// at full speed; a text with other letters (accents) compares upper case
// with upper case, through the slower UPPER of every row.
inline QString likeContainsClause(const QString &column, const QString &param, const QString &text)
{
    return (isAsciiText(text) ? QStringLiteral("(%1 LIKE :%2 ESCAPE '\\')")
                              : QStringLiteral("(UPPER(%1) LIKE :%2 ESCAPE '\\')"))
        .arg(column, param);
}

inline QString likeContainsValue(const QString &text)
{
    return likeContainsPattern(isAsciiText(text) ? text : text.toUpper());
}

} // namespace vk
