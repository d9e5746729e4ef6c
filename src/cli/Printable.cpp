/*
 * Escapes control characters so that stored text can be written to a terminal, either as a single
 * line or as several lines with the breaks kept.
 */
#include "cli/Printable.h"

#include <QStringList>

#include <algorithm>

namespace vk::cli {

QString printable(const QString &text)
{
    auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        // Plain means not C0 (below 0x20), not DEL and not C1 (0x80 to 0x9F). A text made only of
        // plain characters is returned as it is.
        return u >= 0x20 && u != 0x7F && (u < 0x80 || u > 0x9F);
    };
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != 0x7F && (u < 0x80 || u > 0x9F)) {
            out += c;
            continue;
        }
        switch (u) {
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            out += u < 0x80 ? QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'))
                            : QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

QString printableLines(const QString &text)
{
    // CRLF becomes LF before the split, so a Windows line break leaves no stray \r escape at the
    // end of a line.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = printable(l);
    return lines.join(QLatin1Char('\n'));
}

} // namespace vk::cli
