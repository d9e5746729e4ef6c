/*
 * Bounds preview text: cut() trims by characters, and memo() and message() apply it to a note box
 * and to each line of a message.
 */
#include "platform/TextPreview.h"

#include <QStringList>

namespace vk::textpreview {

QString cut(const QString &text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    int n = maxChars;
    // With maxChars 3 and a high surrogate at index 2, two characters and the ellipsis are kept.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n) + QChar(0x2026);
}

QString memo(const QString &notes)
{
    if (notes.size() <= MemoChars)
        return notes;
    return cut(notes, MemoChars) + QStringLiteral("\n(il testo continua: aprilo per leggerlo tutto)");
}

QString message(const QString &text, int maxLines)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    const bool more = lines.size() > maxLines;
    if (more)
        lines = lines.mid(0, maxLines);
    for (QString &l : lines)
        l = cut(l, LineChars);
    if (more)
        lines << QString(QChar(0x2026));
    return lines.join(QLatin1Char('\n'));
}

} // namespace vk::textpreview
