#pragma once

#include "shell/command_set.h"

namespace shell {

// The menu set ("kv/menu/…"): menus, submenus and items held for the page under resource
// ids, shown as pop-ups, as window menu bars and in the page's tray icons. Activations reach
// the page as the event "kv/menu-activated" (page_menus.h). The macOS menu-bar roles are
// accepted and do nothing on Linux.
CommandSet menu_command_set();

} // namespace shell
