#pragma once

#include "shell/command_set.h"

namespace shell {

// The resource set ("kv/resource/…"): release { id } lets go of anything the page holds
// (image, menu or menu item, tray icon); a tray icon leaves the tray with it.
CommandSet resource_command_set();

} // namespace shell
