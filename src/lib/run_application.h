#pragma once

#include "shell/core/result.h"

namespace kelvo {

// Assembles the shell's application and runs its event loop, which ends the process with the
// code it was given. Returns only with the failure that kept the program from starting (the
// caller reports it and ends the process with exit code 101).
shell::Result<void> run_application();

} // namespace kelvo
