#pragma once

#include <QString>

namespace vk::notelinks {

// The command words a selection of a note is never handed to the system
// as, compared with the whole selection in any case: "format", "deltree",
// "delete", "del", "copy", "move", "xcopy", "make", "dir", "attrib",
// "fdisk". (Which selections are links, and what they open, is the
// address book's rule: contactlinks.)
bool isRefusedCommand(const QString &selection);

} // namespace vk::notelinks
