#pragma once

#include <QString>
#include <QStringList>

namespace vk {

// Copies of the archive file that never hold up the programs writing it.
// The copy goes through the engine's online backup on connections of its
// own, a few hundred pages at a time: between two steps it holds no lock,
// so a writer (the organizer, velmora) waits at most for one step, and a
// write meanwhile only makes the copy start again from the first page. The
// copy's connections keep a small cache and map nothing, and are closed
// when it ends, so a copy of a large archive costs little memory.
//
// The archive stays in rollback-journal mode, a single file: what a user
// copies by hand, what restore.abs replaces and what a work folder on a
// network share holds is the whole archive.
namespace archivecopy {

// Pages per step: about a megabyte with the usual page size.
inline constexpr int PagesPerStep = 256;

// Copies the database at source into target (replaced). compact: the copy
// is compacted afterwards, on its own connection, when it holds free
// pages. Throws DbError (Cause::Busy when writers kept restarting the copy
// or held the archive too long).
void write(const QString &source, const QString &target, bool compact = true);

// Compacts a copy (a file no program uses) when it holds free pages.
void compact(const QString &path);

// The engine's quick check of a database file, on a connection of its own
// with a small cache: the problems found, none for a sound file. Throws
// DbError when the file cannot be read at all.
QStringList check(const QString &path);

} // namespace archivecopy
} // namespace vk
