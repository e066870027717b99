#pragma once

#include "shell/command_message.h"
#include "shell/core/menu_model.h"
#include "shell/tray.h"

#include <memory>
#include <string>

namespace shell {

// Sent to every page listener when the user activates an item of a page's menu:
// { id: the item's own id, rid: its resource id }. Predefined items act by themselves and
// check items flip their mark first.
inline constexpr char kMenuActivatedEvent[] = "kv/menu-activated";

// The calling page's menu or item under `key`.
Result<std::shared_ptr<MenuNode>> page_menu_node(CommandMessage const& message,
                                                 nlohmann::json const& args, std::string_view key);

// What the tray and the window backends show for a page's menu; each item's id there is its
// resource id, so an activation finds the node again.
MenuOptions menu_options_of(MenuNode const& menu);

// The handler that the backends call with that id, for a menu of the page in `window_label`.
std::function<void(std::string const&)> page_menu_handler(Application const& app,
                                                          std::string const& window_label);

// After a change to any of the page's menus: every tray icon and menu bar that shows one of
// them shows it anew.
void refresh_page_menus(Application const& app, std::string const& window_label);

// The menu items that the page's tray icons and menu bars show together, as they would be
// with the place `replaced` (a PageTray, or a window's menu bar named by its label) showing
// `instead` (none: nothing); refused past kMaxShownMenuItems.
struct ShownPlace {
    void const* tray = nullptr;
    std::string window_label;
};
Result<void> check_shown_menus(Application const& app, std::string const& page_label,
                               ShownPlace const& replaced = {},
                               std::shared_ptr<MenuNode> const& instead = nullptr);

// The menu bar of a window, as the page set it (none: no menu bar).
Result<void> set_page_menu_bar(Application const& app, std::string const& window_label,
                               std::string const& page_label, std::shared_ptr<MenuNode> menu);

// A tray icon the page made; the icon leaves the tray when the page lets go of it.
struct PageTray {
    std::weak_ptr<ApplicationState> app;
    std::string tray_id;      // the application's id of the icon
    std::string page_id;      // the page's own id for it
    std::shared_ptr<MenuNode> menu;
    ~PageTray();
};

} // namespace shell
