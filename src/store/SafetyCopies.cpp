/*
 * Keeps dated safety copies of the archive in a "copie" subfolder of the work folder. write()
 * makes at most one copy per day: it writes to a ".part" file, checks it, compacts it, and renames
 * it into place. A copy that fails the check is deleted and its problems are handed back. Each
 * successful or skipped write ends by pruning the oldest copies. copies() lists only files whose
 * names match the dated pattern, oldest first.
 */
#include "store/SafetyCopies.h"

#include "store/ArchiveCopy.h"
#include "store/Database.h"
#include "store/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vk::safetycopy {

QString folder(const QString &workFolder)
{
    return QDir(workFolder).filePath(QStringLiteral("copie"));
}

QString fileName(const QDate &day)
{
    return QStringLiteral("vkarc-%1.abs").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QStringList copies(const QString &workFolder)
{
    // Only names of exactly this shape count, so the ".part" files and any other files in the
    // folder are never listed or pruned.
    static const QRegularExpression shape(QStringLiteral("^vkarc-\\d{4}-\\d{2}-\\d{2}\\.abs$"));
    const QDir dir(folder(workFolder));
    QStringList out;
    // The names sort as their dates.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        if (shape.match(name).hasMatch())
            out << dir.filePath(name);
    return out;
}

QString latest(const QString &workFolder)
{
    const QStringList all = copies(workFolder);
    return all.isEmpty() ? QString() : all.last();
}

QString write(Database &db, const QString &workFolder, const QDate &day)
{
    return write(db.filePath(), workFolder, day);
}

QString write(const QString &archivePath, const QString &workFolder, const QDate &day, QStringList *damage)
{
    const QString dirPath = folder(workFolder);
    const QString target = QDir(dirPath).filePath(fileName(day));
    // A copy for this day already exists, so nothing is written, but pruning still runs.
    if (QFileInfo::exists(target)) {
        prune(workFolder);
        return {};
    }
    if (!QDir().mkpath(dirPath))
        throw DbError(QStringLiteral("Non riesco a creare la cartella delle copie di sicurezza \"%1\"")
                          .arg(QDir::toNativeSeparators(dirPath)));
    // Written under another name and renamed when complete: a copy cut
    // short never passes for a good one.
    const QString part = target + QStringLiteral(".part");
    // A leftover ".part" from an earlier interrupted run is removed before writing.
    QFile::remove(part);
    archivecopy::write(archivePath, part, false);
    QStringList problems;
    try {
        problems = archivecopy::check(part);
    } catch (const DbError &e) {
        problems << e.message();   // the check stumbling on a page is damage too
    }
    if (!problems.isEmpty()) {
        QFile::remove(part);
        if (damage)
            *damage = problems;
        return {};
    }
    // Compacted only once it passed the check: compaction would rebuild
    // what the check has to see as it is.
    try {
        archivecopy::compact(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // If the rename fails, the checked and compacted part file is removed so that it is not left
    // behind.
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw DbError(QStringLiteral("Non riesco a scrivere la copia di sicurezza \"%1\"")
                          .arg(QDir::toNativeSeparators(target)));
    }
    prune(workFolder);
    return target;
}

QStringList prune(const QString &workFolder, int keep)
{
    QStringList all = copies(workFolder);
    QStringList removed;
    // Oldest first, since names sort by date. A file that cannot be removed still leaves the list,
    // so the loop always ends; it is just not reported as removed.
    while (all.size() > keep) {
        const QString oldest = all.takeFirst();
        if (QFile::remove(oldest))
            removed << oldest;
    }
    return removed;
}

} // namespace vk::safetycopy
