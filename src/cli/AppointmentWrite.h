#pragma once

#include "cli/Command.h"

namespace vk::cli {

// "appointments add|set|delete": the first word of the arguments says which
// (isWriteAction()).
int runAppointmentWrite(Context &ctx);

} // namespace vk::cli
