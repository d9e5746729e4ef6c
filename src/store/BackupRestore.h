#pragma once

#include <QDateTime>
#include <QString>

namespace vk {

class Database;

// Backups of the archive and the preparation of a restore. A backup is a
// compacted copy of the open archive (VACUUM INTO, the connection stays
// open, so alarms and done toggles go on meanwhile and the copy is one
// consistent moment). A restore never touches the open archive: it leaves
// restore.abs beside it, which the next start swaps in.
namespace backup {

// "vkarc-2025-03-01-14-05-09.abs"
QString proposedName(const QDateTime &when);

// Writes the copy to target, replacing it. The copy is written under a
// temporary name in target's folder and takes target's place only when it
// is complete: a failure (read-only folder, full disk) leaves no piece of
// file behind and an earlier target as it was. Throws DbError with a
// message in Italian naming the target.
void write(Database &db, const QString &target);
// Why a backup cannot go to target ("" when it can): the archive in use
// itself. The menu's "Backup" and `velmora backup` ask the same.
QString targetProblem(const Database &db, const QString &target);

// restore.abs in the folder of the archive file.
QString restorePath(const QString &archivePath);

// Copies source to restore.abs beside archivePath after checking the copy
// (a database of this program, any layout the upgrade steps bring forward)
// and writing autostart into its settings row (so that the restored
// settings agree with this computer's start-up link). Whole or not at all:
// restore.abs appears only when everything succeeded. Returns "" on
// success, else the reason in Italian; the open archive is never touched.
QString prepareRestore(const QString &source, const QString &archivePath, bool autostart);

// Why the file cannot be restored ("" when it can).
QString restoreProblem(const QString &path);

} // namespace backup
} // namespace vk
