#pragma once

#include "shell/command_set.h"

namespace shell {

// The process-control set ("kv/process/…"): ending the program with the caller's exit code
// (0-255; window main holds no grant for it) and restarting the program (the windows are
// closed as at any exit, the same executable is started again, this process ends).
CommandSet process_command_set();

} // namespace shell
