/*
 * Opens a file for reading only when it is a regular file, and reads it within a size cap;
 * failures come back as a Problem with an Italian message. On Unix the name is checked with stat
 * first. The file is then opened without blocking and checked again through fstat on the handle,
 * blocking is restored, and QFile takes the handle and closes it later. Elsewhere QFileInfo does
 * the checks before QFile opens the path. readAll builds on open and stops as soon as the data
 * passes the limit.
 */
#include "platform/InputFile.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vk::inputfile {

namespace {
#ifdef Q_OS_UNIX
Problem kindOf(const struct stat &st)
{
    // The folder test comes first, so a directory reports Folder, not NotRegular.
    if (S_ISDIR(st.st_mode))
        return Problem::Folder;
    if (!S_ISREG(st.st_mode))
        return Problem::NotRegular;
    return Problem::None;
}
#endif
} // namespace

Problem open(QFile &file, const QString &path)
{
    // The QFile is closed first, so after a failed open it holds nothing open.
    file.close();
    if (path.isEmpty())
        return Problem::Missing;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    // First a look at the name alone: a device is never even opened (opening
    // some devices does something).
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Problem::Missing : Problem::Unreadable;
    if (const Problem p = kindOf(st); p != Problem::None)
        return p;
    // Then the file itself, opened without waiting: a FIFO put in its place
    // meanwhile opens at once and is refused by what the handle says.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Problem::Missing : Problem::Unreadable;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Problem::Unreadable;
    }
    // This second check catches a name whose file changed between stat and open.
    if (const Problem p = kindOf(st); p != Problem::None) {
        ::close(fd);
        return p;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // QFile needs blocking reads again; if the flags cannot be read or set, the handle is closed
    // and the file refused.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return Problem::Unreadable;
    }
    // With AutoCloseHandle the QFile owns fd once open succeeds; on failure the handle is closed
    // here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Problem::Unreadable;
    }
    return Problem::None;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return Problem::Missing;
    if (info.isDir())
        return Problem::Folder;
    if (!info.isFile())
        return Problem::NotRegular;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? Problem::None : Problem::Unreadable;
#endif
}

QString sizeText(qint64 bytes)
{
    // Only exact multiples use a larger unit: 1048576 gives "1 MB", 2048 gives "2 KB", and 1500
    // stays "1500 byte".
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 byte").arg(bytes);
}

QString message(Problem problem, const QString &path, qint64 limit)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Missing:
        return QStringLiteral("Il file \"%1\" non esiste.").arg(shown);
    case Problem::Folder:
        return QStringLiteral("\"%1\" è una cartella, non un file.").arg(shown);
    case Problem::NotRegular:
        return QStringLiteral("\"%1\" non è un file ma un dispositivo, una pipe o un socket: non lo leggo.").arg(shown);
    case Problem::Unreadable:
        return QStringLiteral("Non riesco a leggere il file \"%1\".").arg(shown);
    case Problem::TooLarge:
        return QStringLiteral("Il file \"%1\" è troppo grande (più di %2): non lo leggo.").arg(shown, sizeText(limit));
    }
    // Reached only by a value outside the listed cases.
    return {};
}

Problem readAll(const QString &path, qint64 maxBytes, QByteArray &bytes)
{
    bytes.clear();
    QFile f;
    if (const Problem p = open(f, path); p != Problem::None)
        return p;
    // This early check refuses a file whose reported size is already too large. The loop checks
    // again because the size may change while reading.
    if (f.size() > maxBytes)
        return Problem::TooLarge;
    QByteArray data;
    data.reserve(qsizetype(f.size()));
    char block[64 * 1024];
    for (;;) {
        const qint64 n = f.read(block, sizeof block);
        if (n < 0)
            return Problem::Unreadable;
        if (n == 0)
            break;
        // The limit is inclusive: exactly maxBytes is accepted. With maxBytes 100 and 70 already
        // read, a block of 40 gives 110 and returns TooLarge.
        if (data.size() + n > maxBytes)
            return Problem::TooLarge;
        data.append(block, qsizetype(n));
    }
    // bytes is filled only on success; every failure leaves it empty from the clear at the start.
    bytes = data;
    return Problem::None;
}

} // namespace vk::inputfile
