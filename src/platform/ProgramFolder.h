#pragma once

#include <QString>

namespace vk {

// Where the program keeps its own folders (myarcs, alarms, themes, colors,
// allegati, attaches, pics). The folder of the executable, unless the
// environment variable VELMORA_PROGRAM_DIR names another one (tests,
// portable use). writableProgramFolder() is the folder for everything the
// program writes: the program folder when it is writable, otherwise the
// per-user data folder.
namespace programfolder {

// Folder of the executable (or the override), without trailing separator.
QString path();
QString writablePath();
// Overrides the program folder for this process (tests); empty restores.
void setOverride(const QString &dir);

} // namespace programfolder
} // namespace vk
