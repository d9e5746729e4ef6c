/*
 * Reads a text file into a new note and writes a note's text out to a file. Reading goes through
 * inputfile::open and a size check first. Then readText pulls blocks that must pass isTextBytes
 * and stay within MaxFileBytes, and textcodec decodes the result. Writing converts line ends to CR
 * LF, encodes through textcodec and saves through QSaveFile.
 */
#include "notes/NoteFile.h"

#include "notes/NoteStore.h"
#include "platform/InputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vk::notefile {

bool isTextBytes(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Below 32, only TAB (9), LF (10), CR (13) and Ctrl-Z (26) are allowed; bytes of 32 and
        // above always pass, so an empty array counts as text.
        if (b < 32 && b != 9 && b != 10 && b != 13 && b != 26)
            return false;
    }
    return true;
}

ReadError readText(QIODevice &in, QByteArray &bytes)
{
    // In blocks, so that a large file that is not text stops at once.
    bytes.clear();
    // A 64 KiB block on the stack; fromRawData wraps it without a copy, and append copies it into
    // bytes.
    char block[64 * 1024];
    for (;;) {
        const qint64 n = in.read(block, sizeof block);
        if (n < 0)
            return ReadError::Unreadable;
        if (n == 0)
            return ReadError::None;
        const QByteArray chunk = QByteArray::fromRawData(block, qsizetype(n));
        // The text check comes before the size check, so a block with a control byte reports
        // NotText even when the total would also be too large.
        if (!isTextBytes(chunk))
            return ReadError::NotText;
        // A total of exactly MaxFileBytes is accepted; one byte more is TooLarge.
        if (bytes.size() + n > MaxFileBytes)
            return ReadError::TooLarge;
        bytes.append(chunk);
    }
}

Imported read(const QString &path)
{
    Imported r;
    QFile f;
    switch (inputfile::open(f, path)) {
    case inputfile::Problem::None: break;
    case inputfile::Problem::Missing: r.error = ReadError::Missing; return r;
    case inputfile::Problem::Folder: r.error = ReadError::Folder; return r;
    case inputfile::Problem::NotRegular: r.error = ReadError::NotRegular; return r;
    case inputfile::Problem::TooLarge: r.error = ReadError::TooLarge; return r;
    case inputfile::Problem::Unreadable: r.error = ReadError::Unreadable; return r;
    }
    // Refuses a file that is too large before any block is read; readText still guards a file that
    // grows while it is read.
    if (f.size() > MaxFileBytes) {
        r.error = ReadError::TooLarge;
        return r;
    }
    QByteArray bytes;
    if (const ReadError e = readText(f, bytes); e != ReadError::None) {
        r.error = e;
        return r;
    }
    const textcodec::Decoded d = textcodec::decode(bytes);
    r.title = QFileInfo(path).fileName();
    r.text = NoteStore::toEditor(d.text);
    r.encoding = d.encoding;
    return r;
}

QString errorMessage(ReadError error, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (error) {
    case ReadError::None: return {};
    case ReadError::Missing: return QStringLiteral("Il file \"%1\" non esiste più.").arg(shown);
    case ReadError::Folder: return QStringLiteral("\"%1\" è una cartella, non un file di testo.").arg(shown);
    case ReadError::Unreadable: return QStringLiteral("Non riesco a leggere il file \"%1\".").arg(shown);
    case ReadError::NotText: return QStringLiteral("Spiacente, posso importare soltanto i file di tipo ascii!");
    case ReadError::NotRegular: return inputfile::message(inputfile::Problem::NotRegular, path);
    case ReadError::TooLarge: return inputfile::message(inputfile::Problem::TooLarge, path, MaxFileBytes);
    }
    return {};
}

QByteArray exportBytes(const QString &text, textcodec::Encoding *used)
{
    QString lines = textcodec::withCrLf(text);
    // Adds a final CR LF to a non-empty text that lacks one; an empty text stays empty.
    if (!lines.isEmpty() && !lines.endsWith(QLatin1String("\r\n")))
        lines += QLatin1String("\r\n");
    return textcodec::encode(lines, false, used);
}

QString write(const QString &path, const QString &text, textcodec::Encoding *used)
{
    QSaveFile f(path);
    // Any failed step leaves the target untouched, because QSaveFile discards its temporary file
    // when it is not committed.
    if (!f.open(QIODevice::WriteOnly) || f.write(exportBytes(text, used)) < 0 || !f.commit())
        return QStringLiteral("Non riesco a scrivere il file \"%1\".").arg(QDir::toNativeSeparators(path));
    return {};
}

} // namespace vk::notefile
