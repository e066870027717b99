#pragma once

#include "shell/command_set.h"

namespace shell {

// The path set ("kv/path/…"): path arithmetic on the text and the well-known folders of this
// session (XDG and the application's identifier). Nothing here touches the disk.
CommandSet path_command_set();

} // namespace shell
