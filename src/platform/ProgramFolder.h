#pragma once

#include <QString>

namespace vk {

// Where the program keeps its own folders (myarcs, alarms, themes, colors,
// allegati, attaches, pics). The folder of the executable, unless the
// environment variable VELMORA_PROGRAM_DIR names another one (tests,
// portable use). writablePath() is the folder for everything the program
// writes: the per-user data folder, unless the program folder is a portable
// copy (it holds the file named by PortableMarker, as the build folders do)
// or was named explicitly, and is writable. An installed program thus never
// writes beside itself, whoever runs it.
namespace programfolder {

inline constexpr char PortableMarker[] = "velmora.portable";

// Folder of the executable (or the override), without trailing separator.
QString path();
QString writablePath();
// Overrides the program folder for this process (tests); empty restores.
void setOverride(const QString &dir);

} // namespace programfolder
} // namespace vk
