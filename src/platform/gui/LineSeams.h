#pragma once

#include <QString>

class QTextBlock;
class QTextBlockFormat;
class QTextDocument;

namespace vk::lineseams {

// A plain-text document may hold one long line as several blocks, each one
// after the first marked as continuing the line of the block before it:
// the text layout costs the square of a block's length, so a line of a
// megabyte is laid out a few thousand characters at a time. The break
// between such blocks (a seam) is no character of the text.

// The block continues the line of the block before it.
bool continuesLine(const QTextBlock &block);
// The block format of such a block.
QTextBlockFormat continuationFormat();

// The text of the document: its lines joined by "\n", the blocks of one
// line joined without anything; every other character as the document
// holds it (no-break spaces stay).
QString text(const QTextDocument *document);
// The text between two positions of the document, one character for every
// position: "\n" for a line break, Seam for a seam.
QString positions(const QTextDocument *document, int from, int to);
inline constexpr QChar Seam = QChar(0xfdd2);

} // namespace vk::lineseams
