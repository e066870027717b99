#pragma once

#include "shell/command_set.h"

namespace shell {

// The tray set ("kv/tray/…"): tray icons the page makes, on the program's own tray backend,
// held under resource ids and gone with the page. Clicks reach the page as the event
// "kv/tray-event"; template images and a folder for icon files mean nothing here and are
// accepted without effect.
CommandSet tray_command_set();

} // namespace shell
