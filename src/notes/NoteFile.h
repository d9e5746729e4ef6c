#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace vk::notefile {

// A note taken from a text file ("Importa nota") and written to one
// ("Esporta nota"); the buttons and the command line share this code.

enum class ReadError { None, Missing, Folder, Unreadable, NotText, NotRegular, TooLarge };

// The largest note file read (or note text taken from standard input).
inline constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;

struct Imported {
    ReadError error = ReadError::None;
    QString title;                 // the file name with extension, no folder
    QString text;                  // with "\n" line breaks
    textcodec::Encoding encoding = textcodec::Encoding::Cp1252;
};

// True when no byte is below 32 except TAB, LF, CR and Ctrl-Z (26).
bool isTextBytes(const QByteArray &bytes);

// Reads a file as a new note's title and text; nothing is read into the
// note when error is set. Only a regular file is read (a device, a FIFO or
// a socket is refused unopened), at most MaxFileBytes, in blocks that stop at
// the first one that is not text.
Imported read(const QString &path);
// The same for a device already open (standard input): read in blocks up to
// MaxFileBytes; error NotText or TooLarge stops at once.
ReadError readText(QIODevice &in, QByteArray &bytes);

// The message for a file that cannot be imported (empty for None). A file
// that is not text gets "Spiacente, posso importare soltanto i file di tipo
// ascii!".
QString errorMessage(ReadError error, const QString &path);

// The bytes written for the editor's text: every line ended by CR LF, in
// cp1252 when every character fits, else UTF-8 without byte-order mark.
QByteArray exportBytes(const QString &text, textcodec::Encoding *used = nullptr);

// Writes the file whole or not at all; empty on success, else a message.
QString write(const QString &path, const QString &text, textcodec::Encoding *used = nullptr);

} // namespace vk::notefile
