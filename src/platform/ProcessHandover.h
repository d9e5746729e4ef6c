#pragma once

#include <QString>

namespace vk::process {

// Runs program in place of this process with this process's own arguments
// (argv as main got it, ending with a null pointer), standard input, output
// and error and the environment unchanged. On Linux the process image is
// replaced and the call returns only when that fails; on Windows the program
// runs as a child on the same console and this process ends with its exit
// code. Returns -1 when the program could not be started.
int handOver(const QString &program, char **argv);

} // namespace vk::process
