#pragma once

#include "cli/Command.h"

namespace vk::cli {

// "appointments add|set|delete": the first word of the arguments says which.
int runAppointmentWrite(Context &ctx);
bool isAppointmentWrite(const QString &firstWord);

} // namespace vk::cli
