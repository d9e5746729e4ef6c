#pragma once

#include <QString>

namespace vk::autorun {

// The start file of a removable drive, autorun.inf in the root of the drive
// the program runs from, which offers to start the organizer when the drive
// is inserted. On Linux the drive is the mount point holding the
// executable; the root file system (like drive C: elsewhere) never gets one.
// Written with CR LF line ends, as the systems that read it expect.

// The root of the drive holding path (a mount point, "/" for the root
// file system), without a trailing separator except for "/" itself.
QString driveOf(const QString &path);
// True for the drive of the system (the root file system), which is refused.
bool isSystemDrive(const QString &root);

QString filePath(const QString &root);      // <root>/autorun.inf
QString oldFilePath(const QString &root);   // <root>/autorun.old

enum class State {
    Missing,  // no autorun.inf
    Ours,     // written by the organizer (its second line is ours)
    Foreign,  // someone else's
};
State state(const QString &root);
// The text of the present file ("" when missing).
QString presentText(const QString &root);

// The text written for the executable (its folder relative to root).
QString text(const QString &root, const QString &executable);
// Writes autorun.inf; a foreign file is first kept as autorun.old. Whole or
// not at all; false when the drive cannot be written.
bool write(const QString &root, const QString &executable);
bool remove(const QString &root);

} // namespace vk::autorun
