#pragma once

#include "shell/command_set.h"

namespace shell {

// The window set ("kv/window/…"). Every command acts on the window that sent it, as the bridge
// determined natively; the page cannot name another window. Carried: the focus and visibility
// queries, drawing the user's attention, showing and focusing. Any other command of the set
// answers not supported.
CommandSet window_command_set();

} // namespace shell
