#pragma once

#include <QString>

namespace vk::cli {

// A stored text as the terminal may show it: control characters (C0, DEL,
// C1) are written as escapes ("\n", "\t", "\x1b", ...), so that a stored
// escape sequence cannot retitle or recolour the terminal and a line break
// inside a description cannot split a row. JSON output needs none of this:
// its encoder escapes them itself.
QString printable(const QString &text);
// Each line of a message made printable, the line breaks kept.
QString printableLines(const QString &text);

} // namespace vk::cli
