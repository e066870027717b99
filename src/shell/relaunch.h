#pragma once

#include "shell/core/result.h"

namespace shell {

// Starts the running program's executable once more, as a new, independent process with the
// same environment. The path is that of the executable file now, so a program whose file was
// just replaced by an update starts the new version.
Result<void> start_executable_again();

} // namespace shell
