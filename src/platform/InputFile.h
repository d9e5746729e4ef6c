#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vk::inputfile {

// Files that come from outside (calendars, cards, contact lists, notes,
// themes) are opened only when they are regular files: a folder, a device
// (/dev/zero, /dev/random, a terminal), a FIFO or a socket is refused before
// a byte is read, and the opening itself never waits for a writer. A link to
// a regular file is followed (reading through a link is harmless).
enum class Problem { None, Missing, Folder, NotRegular, Unreadable, TooLarge };

// Opens path read-only into file (closed first); None on success. The check
// and the opening concern the same file: it is opened without waiting and
// looked at through the open handle, so a file swapped for a FIFO between
// the two is refused too.
Problem open(QFile &file, const QString &path);

// The Italian message for a problem ("" for None). For TooLarge, limit names
// the size that was too much (bytes).
QString message(Problem problem, const QString &path, qint64 limit = 0);

// "4 MB", "64 KB", "512 byte": a size as the messages say it.
QString sizeText(qint64 bytes);

// Reads the whole file when it is a regular file of at most maxBytes
// (checked on the open handle and again while reading, for a file that
// grows); otherwise the problem and nothing read.
Problem readAll(const QString &path, qint64 maxBytes, QByteArray &bytes);

} // namespace vk::inputfile
