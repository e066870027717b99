#include "lib/setup_shell.h"

namespace kelvo {

// FIXME: the tray icon pair, the tray icon and the window handler arrive with the tray.
shell::Result<void> setup_shell(shell::Application& app)
{
    if (!app.default_window_icon())
        return shell::Failure{"the application has no default window icon"};
    return {};
}

} // namespace kelvo
