#pragma once

#include "cli/Command.h"

namespace vk::cli {

// The sync command. velmora-sync and velmora-docs run it (cli/sync/);
// velmora hands it over to velmora-sync, so that the HTTP, keyring and D-Bus
// libraries the sync needs are loaded by no other command.
int runSyncCommand(Context &ctx);

} // namespace vk::cli
