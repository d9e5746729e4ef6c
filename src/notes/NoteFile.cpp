#include "notes/NoteFile.h"

#include "notes/NoteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vk::notefile {

bool isTextBytes(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 && b != 9 && b != 10 && b != 13 && b != 26)
            return false;
    }
    return true;
}

Imported read(const QString &path)
{
    Imported r;
    const QFileInfo info(path);
    if (!info.exists()) {
        r.error = ReadError::Missing;
        return r;
    }
    if (info.isDir()) {
        r.error = ReadError::Folder;
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = ReadError::Unreadable;
        return r;
    }
    // Read in blocks, so that a large file that is not text stops at once.
    QByteArray bytes;
    while (!f.atEnd()) {
        const QByteArray block = f.read(64 * 1024);
        if (block.isEmpty()) {
            if (f.error() != QFileDevice::NoError) {
                r.error = ReadError::Unreadable;
                return r;
            }
            break;
        }
        if (!isTextBytes(block)) {
            r.error = ReadError::NotText;
            return r;
        }
        bytes += block;
    }
    const textcodec::Decoded d = textcodec::decode(bytes);
    r.title = info.fileName();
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
    }
    return {};
}

QByteArray exportBytes(const QString &text, textcodec::Encoding *used)
{
    QString lines = textcodec::withCrLf(text);
    if (!lines.isEmpty() && !lines.endsWith(QLatin1String("\r\n")))
        lines += QLatin1String("\r\n");
    return textcodec::encode(lines, false, used);
}

QString write(const QString &path, const QString &text, textcodec::Encoding *used)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(exportBytes(text, used)) < 0 || !f.commit())
        return QStringLiteral("Non riesco a scrivere il file \"%1\".").arg(QDir::toNativeSeparators(path));
    return {};
}

} // namespace vk::notefile
