#pragma once

#include "shell/core/result.h"
#include "shell/rgba_image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

enum class MenuNodeKind { Menu, Submenu, Normal, Check, Icon, Separator, Predefined };

// The actions a predefined item carries out by itself, named by the page.
enum class PredefinedAction { Separator, Undo, Redo, Cut, Copy, Paste, SelectAll, Minimise,
                              Maximise, Quit };

std::optional<MenuNodeKind> menu_node_kind(std::string_view word);
std::string_view menu_node_kind_word(MenuNodeKind kind);
std::optional<PredefinedAction> predefined_action(std::string_view word);

// A menu, submenu or item that the page made. Menus and submenus hold their items; an item
// may sit in several menus at once. Main thread only.
struct MenuNode {
    MenuNodeKind kind = MenuNodeKind::Normal;
    std::uint64_t resource_id = 0;   // its handle for the page
    std::string id;                  // the page's own name for it
    std::string text;
    bool enabled = true;
    bool checked = false;                  // check items
    std::optional<std::string> accelerator;
    std::optional<RgbaImage> icon;         // icon items
    PredefinedAction action = PredefinedAction::Separator;  // predefined items
    std::vector<std::shared_ptr<MenuNode>> items;           // menus and submenus

    bool holds_items() const { return kind == MenuNodeKind::Menu || kind == MenuNodeKind::Submenu; }
};

// The most items one menu holds.
inline constexpr std::size_t kMaxMenuItems = 256;

// Puts the items into the menu at `position` (0 is the front, the size is the end). Refused,
// changing nothing: a target that holds no items, a top-level menu as an item, an item that
// would end up inside itself, a position past the end, more than kMaxMenuItems.
Result<void> insert_menu_items(MenuNode& menu, std::size_t position,
                               std::vector<std::shared_ptr<MenuNode>> const& items);

// The removed item, or nothing when the menu does not hold it (or that position).
std::shared_ptr<MenuNode> remove_menu_item(MenuNode& menu, MenuNode const& item);
std::shared_ptr<MenuNode> remove_menu_item_at(MenuNode& menu, std::size_t position);

// The first item with the page's id, searched depth first through the submenus.
std::shared_ptr<MenuNode> find_menu_item(MenuNode const& menu, std::string_view id);

// Does `menu` hold `node`, directly or in a submenu (or is it `node`)?
bool menu_contains(MenuNode const& menu, MenuNode const& node);

// "CmdOrCtrl+Shift+S" and the like, as GTK writes an accelerator ("<Control><Shift>s"); a
// failure says which part is not understood.
Result<std::string> accelerator_for_gtk(std::string_view text);

} // namespace shell
