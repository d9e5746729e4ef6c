// The sync command's place among the commands; what it does is in
// cli/sync/SyncCommand.cpp, built into velmora-sync and velmora-docs only.

#include "cli/SyncCommand.h"

namespace vk::cli {

VELMORA_COMMAND("sync", "sync setup URL --user USER [...] | sync [--dry-run] | sync status"
                        "  sincronizzazione con un server CalDAV/CardDAV",
                runSyncCommand);

} // namespace vk::cli
