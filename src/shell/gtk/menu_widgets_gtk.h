#pragma once

// GTK widgets for a shell::MenuOptions: the tray's menu, a window's menu bar, a pop-up.

#include "shell/tray.h"

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace shell::gtk {

using MenuItemHandler = std::function<void(std::string const& item_id)>;

// Fills the menu shell (a GtkMenu or a GtkMenuBar) with the items; activating one calls the
// handler with its id. Fails, adding nothing, when an item other than a separator has no id.
Result<void> fill_menu_shell(GtkMenuShell* shell, MenuOptions const& options,
                             MenuItemHandler handler);

} // namespace shell::gtk
