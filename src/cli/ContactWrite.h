#pragma once

#include "cli/Command.h"

namespace vk::cli {

// "contacts add|set|delete": the first word of the arguments says which.
int runContactWrite(Context &ctx);
bool isContactWrite(const QString &firstWord);

} // namespace vk::cli
