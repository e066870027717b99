#pragma once

#include "shell/command_set.h"

namespace shell {

// The dialog set ("kv/dialog/…"). Carried: the save-file dialog, which answers the chosen path
// or null and, before it answers, lets the page write to exactly that path. The message box
// and the open-file dialog answer not supported.
CommandSet dialog_command_set();

} // namespace shell
