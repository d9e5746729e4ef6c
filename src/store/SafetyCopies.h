#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vk {

class Database;

// The daily safety copies of the archive: a compacted copy a day, written
// once (at start-up or at the first tick of a new day) into the folder
// "copie" of the work folder as vkarc-yyyy-mm-dd.abs; the newest seven are
// kept. This is where a user looks after a mistake, a damaged disk or a bad
// restore, and where the restore dialog starts.
namespace safetycopy {

inline constexpr int Kept = 7;

// <work folder>/copie
QString folder(const QString &workFolder);
// vkarc-yyyy-mm-dd.abs
QString fileName(const QDate &day);
// The copies present, oldest first (full paths).
QStringList copies(const QString &workFolder);
// The newest copy, "" when there is none.
QString latest(const QString &workFolder);

// Writes the copy of day unless it is there already (whole or not at all),
// then keeps the newest Kept copies. Returns the path written, "" when the
// copy of the day existed. Throws DbError when the copy cannot be written.
// The archive is copied in steps that never hold up a writer, and checked
// in the copy (not in the archive, which a long check would lock): when the
// check finds damage, no copy is kept and the problems go into *damage.
QString write(const QString &archivePath, const QString &workFolder, const QDate &day,
              QStringList *damage = nullptr);
QString write(Database &db, const QString &workFolder, const QDate &day);
// Removes all but the newest keep copies; returns the removed ones.
QStringList prune(const QString &workFolder, int keep = Kept);

} // namespace safetycopy
} // namespace vk
