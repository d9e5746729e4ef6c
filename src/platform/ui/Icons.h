#pragma once

#include <QIcon>
#include <QString>

namespace vk::icons {

// The picture of a tool button by action name ("add", "delete", "modify",
// "duplicate", "print", "preview", "order", "import", "export", "done",
// "calendar", "back", "next", "today", "find", "clear", "attach", "folder",
// "file", "hint", "colour", ... see scripts/make-icons-qrc.sh for the list).
// The pictures come from the built-in icon set in sizes 16, 24 and 32; an
// unknown name gives a null icon.
QIcon get(const QString &action);
bool has(const QString &action);

} // namespace vk::icons
