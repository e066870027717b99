#pragma once

#include "shell/core/result.h"
#include "shell/core/rgba_image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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

// Over a whole tree, as the tray and the menu bar build it: an item is counted once for
// every place it sits, so a submenu put into its parent many times on several levels cannot
// make a tree of millions of widgets from a few resources.
inline constexpr std::size_t kMaxMenuDepth = 8;        // levels of submenus below a menu
inline constexpr std::size_t kMaxMenuTreeItems = 512;  // items shown, on every level

// Refuses when a tree under one of the nodes is deeper or larger than the limits above.
Result<void> check_menu_trees(std::span<std::shared_ptr<MenuNode> const> nodes);

// The items a menu shows on all its levels (counted up to just past kMaxMenuTreeItems).
std::size_t menu_tree_items(MenuNode const& menu);

// Every change to a page's menus builds anew what shows them (each tray icon's menu, each
// menu bar), so all those places together show at most this many items.
inline constexpr std::size_t kMaxShownMenuItems = 512;
Result<void> check_shown_menu_items(std::size_t items);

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
