#pragma once

#include "cli/Command.h"

namespace vk::cli {

// "contacts add|set|delete": the first word of the arguments says which
// (isWriteAction()).
int runContactWrite(Context &ctx);

} // namespace vk::cli
