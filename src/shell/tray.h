#pragma once

// The tray icon and its menu. Declared here so that handlers can be written against them;
// the Linux backend shows them as a status notifier item where the desktop hosts one, else in
// the XEmbed tray (gtk/tray_chooser_gtk.cpp picks).

#include "shell/core/result.h"
#include "shell/core/tray_event.h"
#include "shell/core/rgba_image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {

class Application;
struct TrayState;  // defined by the backend

enum class MenuItemKind { Normal, Check, Separator, Submenu, Icon };

struct MenuItemOptions {
    std::string id;
    std::string text;
    bool enabled = true;
    std::optional<std::string> accelerator{};  // as GTK writes it ("<Control>s")
    MenuItemKind kind = MenuItemKind::Normal;
    bool checked = false;                     // Check
    std::optional<RgbaImage> icon{};          // Icon
    std::vector<MenuItemOptions> items{};     // Submenu
};

// A menu built from its items; each activation reports the item's id.
struct MenuOptions {
    std::vector<MenuItemOptions> items;
};

class TrayIcon;
using TrayMenuHandler = std::function<void(Application&, std::string const& item_id)>;
using TrayIconHandler = std::function<void(TrayIcon&, TrayEvent const&)>;

struct TrayIconOptions {
    std::string id;
    RgbaImage image;
    std::optional<MenuOptions> menu;
    TrayMenuHandler on_menu;
    TrayIconHandler on_event;
};

// A handle to a tray icon kept by the application. Main thread only.
class TrayIcon {
public:
    explicit TrayIcon(std::shared_ptr<TrayState> state) : m_state(std::move(state)) {}
    std::string id() const;
    Result<void> set_image(RgbaImage image) const;
    // Replaces the menu (none: no menu); activations still reach the icon's menu handler.
    Result<void> set_menu(std::optional<MenuOptions> menu) const;
    Result<void> set_tooltip(std::optional<std::string> text) const;
    Result<void> set_title(std::optional<std::string> text) const;
    Result<void> set_visible(bool visible) const;
    // Whether a left click opens the menu (a right click always does).
    Result<void> set_menu_on_left_click(bool opens) const;
    Application app() const;

    std::shared_ptr<TrayState> const& state() const { return m_state; }

private:
    std::shared_ptr<TrayState> m_state;
};

} // namespace shell
