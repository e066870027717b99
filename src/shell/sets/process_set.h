#pragma once

#include "shell/command_set.h"

namespace shell {

// The process-control set ("kv/process/…"). Carried: restarting the program (the windows are
// closed as at any exit, the same executable is started again, this process ends). Ending the
// program with a code answers not supported.
CommandSet process_command_set();

} // namespace shell
