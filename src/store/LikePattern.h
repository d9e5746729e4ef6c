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

} // namespace vk
