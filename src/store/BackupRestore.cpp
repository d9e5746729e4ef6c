/*
 * Writes backups of the open archive and prepares restores. A new file is always built under a
 * temporary name in the destination folder, checked or filled there, and then renamed into place
 * in one step, so a failure leaves any earlier file untouched. write() reports failures by
 * throwing DbError. prepareRestore() returns the reason as text and leaves restore.abs next to the
 * archive, ready for the start-up swap.
 */
#include "store/BackupRestore.h"

#include "store/ArchiveCheck.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace vk::backup {

namespace {
QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// An empty file with a fresh name in folder, removed when it goes out of
// scope unless it was renamed (VACUUM INTO accepts an empty target).
std::unique_ptr<QTemporaryFile> placeholderIn(const QString &folder)
{
    // The placeholder sits in the destination folder so that the later rename stays on one file
    // system. It is closed at once so other code can write to it by name.
    auto f = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".vkarc-XXXXXX.part")));
    if (!f->open())
        return nullptr;
    f->close();
    return f;
}

// Puts from in to's place in one step (an existing to is replaced).
bool replace(const QString &from, const QString &to)
{
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, and it replaces an existing
    // target.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    return !ec;
}

// Copies the bytes of source into target (an existing, empty file).
bool copyBytes(const QString &source, const QString &target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk;
    // The file is read in 1 MiB chunks. An empty read ends the loop both at the end of the file
    // and on an error, so in.error() tells the two apart afterwards.
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return false;
    return in.error() == QFile::NoError && out.flush();
}

} // namespace

QString proposedName(const QDateTime &when)
{
    // Fields go from largest to smallest, so names sort in time order.
    return QStringLiteral("vkarc-%1.abs").arg(when.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")));
}

void write(Database &db, const QString &target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (info.isDir())
        throw DbError(QStringLiteral("Non posso scrivere il backup su \"%1\": è una cartella.").arg(shown(target)));
    auto part = placeholderIn(folder);
    if (!part)
        throw DbError(QStringLiteral("Non posso scrivere il backup nella cartella \"%1\": la cartella non esiste "
                                     "o non vi si può scrivere.")
                          .arg(shown(folder)));
    try {
        // If this throws, the placeholder is deleted when part goes out of scope, and a backup
        // already at target keeps its contents.
        db.compactCopyTo(part->fileName());
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("Il backup \"%1\" non è stato scritto (il disco è pieno o non scrivibile?).\n%2")
                          .arg(shown(target), e.plainMessage()));
    }
    if (!replace(part->fileName(), target))
        throw DbError(QStringLiteral("Il backup non ha potuto prendere il posto di \"%1\".").arg(shown(target)));
    // This runs only after a successful rename, since the placeholder name no longer exists then.
    part->setAutoRemove(false);
}

QString targetProblem(const Database &db, const QString &target)
{
    // The copy of the archive itself would be written over the file in use.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(db.filePath()).absoluteFilePath())
        return QStringLiteral("Non posso scrivere il backup sull'archivio in uso: scegli un altro nome.");
    return {};
}

QString restorePath(const QString &archivePath)
{
    return QFileInfo(archivePath).absoluteDir().filePath(QStringLiteral("restore.abs"));
}

QString restoreProblem(const QString &path)
{
    const QFileInfo info(path);
    // isFile() is false for a missing path and for a folder.
    if (!info.isFile())
        return QStringLiteral("non è un file");
    // Checked before opening: an empty file would open as an empty database and be reported as a
    // missing table.
    if (info.size() == 0)
        return QStringLiteral("è vuoto");
    // The same check as the start-up swap of restore.abs.
    return archivecheck::restoreProblem(path);
}

QString prepareRestore(const QString &source, const QString &archivePath, bool autostart)
{
    const QString target = restorePath(archivePath);
    auto part = placeholderIn(QFileInfo(target).absolutePath());
    // The bytes are copied rather than moved, so the chosen source stays where it is.
    if (!part || !copyBytes(source, part->fileName()))
        return QStringLiteral("non riesco a copiarlo nella cartella dell'archivio");
    // What is checked is the copy that will be swapped in.
    const QString problem = restoreProblem(part->fileName());
    if (!problem.isEmpty())
        return problem;
    try {
        Database copy(QStringLiteral("VKARC-RESTORE"));
        copy.setFilePath(part->fileName());
        copy.open();
        // The column is set only when the copy has it. The UPDATE has no WHERE, so every row of
        // VLset63 gets Y or N.
        if (copy.columns(QStringLiteral("VLset63")).contains(QStringLiteral("autostart"), Qt::CaseInsensitive)) {
            Query q(copy);
            q.add(QStringLiteral("UPDATE VLset63"));
            q.add(QStringLiteral("SET autostart = :autostart"));
            q.setText(QStringLiteral("autostart"), autostart ? QStringLiteral("Y") : QStringLiteral("N"));
            q.exec();
        }
        // Closed before the rename so the copy is no longer held open when it becomes restore.abs.
        copy.close();
    } catch (const DbError &e) {
        return QStringLiteral("non riesco ad aggiornarne le impostazioni (%1)").arg(e.plainMessage());
    }
    if (!replace(part->fileName(), target))
        return QStringLiteral("non riesco a scrivere \"%1\"").arg(shown(target));
    part->setAutoRemove(false);
    return {};
}

} // namespace vk::backup
