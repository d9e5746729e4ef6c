#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vk::contacttext {

// How the contact files are stored. The Windows code page 1252 is the
// files' own; a text holding a character outside it is written as UTF-8
// with a byte-order mark instead, so that nothing turns into "?".
enum class Encoding { Cp1252, Utf8 };

// The bytes of the text: cp1252 when every character fits, else UTF-8
// with a byte-order mark. chosen (optional) tells which.
QByteArray encode(const QString &text, Encoding *chosen = nullptr);
// The text of a file: UTF-8 when it starts with a byte-order mark, or when
// its bytes are valid UTF-8 and not plain ASCII; cp1252 otherwise.
QString decode(const QByteArray &bytes, Encoding *chosen = nullptr);
// True when the bytes hold a NUL or too many control characters to be a
// text file.
bool looksBinary(const QByteArray &bytes);

// The largest contact file read (delimited text or vCard): a full export of
// a hundred thousand contacts with long notes stays well below it.
inline constexpr qint64 MaxFileBytes = 256LL * 1024 * 1024;

// Reads a contact file: its text, or false with an Italian message in
// error (missing, unreadable, not a regular file, too large, not a text
// file). badInput (optional) tells a file refused for what it is (a device,
// a FIFO, a folder, too large, not text) from one that could not be read.
bool readFile(const QString &path, QString &text, QString &error, Encoding *chosen = nullptr,
              bool *badInput = nullptr);

// The lines of a text: a line ends at CR LF, LF or CR; a break at the very
// end adds no line; an empty text has no line.
QStringList lines(const QString &text);

} // namespace vk::contacttext
