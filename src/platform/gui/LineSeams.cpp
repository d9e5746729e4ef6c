#include "platform/gui/LineSeams.h"

#include <QTextBlock>
#include <QTextDocument>

namespace vk::lineseams {

namespace {
// The block format property of a block that continues the line before it.
constexpr int ContinuesLine = QTextFormat::UserProperty + 41;

void lineBreaks(QString &text)
{
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
}
} // namespace

bool continuesLine(const QTextBlock &block)
{
    return block.isValid() && block.blockFormat().boolProperty(ContinuesLine);
}

QTextBlockFormat continuationFormat()
{
    QTextBlockFormat f;
    f.setProperty(ContinuesLine, true);
    return f;
}

QString text(const QTextDocument *document)
{
    QString out;
    out.reserve(document->characterCount());
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b != document->begin() && !continuesLine(b))
            out += QLatin1Char('\n');
        out += b.text();
    }
    lineBreaks(out);
    return out;
}

QString positions(const QTextDocument *document, int from, int to)
{
    // Read from the blocks: a cursor would lay out the line to place
    // itself, which costs much on a long line.
    QString out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    for (QTextBlock b = document->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        QString text = b.text();
        lineBreaks(text);
        text += continuesLine(b.next()) ? Seam : QLatin1Char('\n'); // what ends the block
        const int start = qMax(0, from - b.position());
        const int end = qMin(int(text.size()), to - b.position());
        out += QStringView(text).mid(start, end - start);
    }
    return out;
}

} // namespace vk::lineseams
