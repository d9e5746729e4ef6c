#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vk::systemtools {

// The desktop's own small tools that the notes editor offers: the character
// map and the calculator. On Linux the first installed of the usual
// programs is started (GNOME, KDE, others); on Windows the system's
// "charmap.exe" and "calc.exe".
enum class Tool { CharacterMap, Calculator };

// The programs tried, in order.
QStringList candidates(Tool tool);

// Starts the tool, detached. Empty on success; otherwise an Italian message
// saying what to install (or that the start failed).
QString start(Tool tool);

// Tests: a finder of installed programs (returns the path or "") and a
// starter (returns true when started) replacing the system's; nullptr
// restores them.
using Finder = std::function<QString(const QString &program)>;
using Starter = std::function<bool(const QString &path)>;
void setSystem(Finder finder, Starter starter);

} // namespace vk::systemtools
