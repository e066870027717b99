#pragma once

#include "shell/core/result.h"
#include "shell/tray.h"
#include "shell/window.h"

namespace shell {

// Whether a tray host shows the icon at all. Without one, a window that only the tray could
// bring back must not be hidden.
bool tray_is_shown(TrayIcon const& icon);

// Puts the window into the task bar (minimised); it stays mapped for the window manager.
Result<void> iconify_window(Window const& window);

} // namespace shell
