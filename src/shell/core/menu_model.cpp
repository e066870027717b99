/*
 * Keeps the rules for menu trees built by a page: words map to node kinds and predefined actions
 * through fixed tables, trees are sized with memoised, capped counts, and insertions refuse
 * non-holders, out-of-range positions, too many items, top-level menus and cycles. Items are
 * shared_ptr nodes, so one node may sit in several places and every count treats each place
 * separately. Lookup searches depth first, removal works on one level, and accelerator text is
 * turned into GTK's angle-bracket modifier form.
 */
#include "shell/core/menu_model.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

namespace shell {

namespace {

// Searched in order both ways: word to kind by name, kind to word by the first entry holding that
// kind.
constexpr std::array<std::pair<std::string_view, MenuNodeKind>, 7> kKinds{{
    {"menu", MenuNodeKind::Menu},
    {"submenu", MenuNodeKind::Submenu},
    {"normal", MenuNodeKind::Normal},
    {"check", MenuNodeKind::Check},
    {"icon", MenuNodeKind::Icon},
    {"separator", MenuNodeKind::Separator},
    {"predefined", MenuNodeKind::Predefined},
}};

// The word "separator" here is a predefined action, separate from the node kind of the same name.
constexpr std::array<std::pair<std::string_view, PredefinedAction>, 10> kActions{{
    {"separator", PredefinedAction::Separator},
    {"undo", PredefinedAction::Undo},
    {"redo", PredefinedAction::Redo},
    {"cut", PredefinedAction::Cut},
    {"copy", PredefinedAction::Copy},
    {"paste", PredefinedAction::Paste},
    {"select_all", PredefinedAction::SelectAll},
    {"minimise", PredefinedAction::Minimise},
    {"maximise", PredefinedAction::Maximise},
    {"quit", PredefinedAction::Quit},
}};

// Lowercases byte by byte, casting to unsigned char first so bytes above 127 are valid arguments
// to tolower.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// What a tree shows, counted up to just past the limits (the full counts may be astronomic).
struct TreeSize {
    std::size_t items = 0;
    std::size_t depth = 0;
};

// Memoised by node address, so a subtree shared by many parents is measured once. items counts
// every node below, once per place it sits; depth counts nested holders. A menu holding two
// submenus of three normal items each gives items 1+3 then 4+1+3 = 8, and depth 1.
TreeSize tree_size(MenuNode const& node, std::map<MenuNode const*, TreeSize>& known)
{
    if (auto found = known.find(&node); found != known.end())
        return found->second;
    TreeSize size;
    for (auto const& item : node.items) {
        auto const inner = tree_size(*item, known);
        // Capping at limit + 1 keeps the sum bounded, since both terms are already at most limit +
        // 1, while still showing the limit was passed even when shared subtrees would multiply the
        // true count.
        size.items = std::min(kMaxMenuTreeItems + 1, size.items + 1 + inner.items);
        if (item->holds_items())
            size.depth = std::max(size.depth, std::min(kMaxMenuDepth + 1, inner.depth + 1));
    }
    // Stored only once every child is counted, so later lookups see the finished size.
    known.emplace(&node, size);
    return size;
}

} // namespace

// One memo is shared across all roots so a subtree reused by several roots is sized once; the
// first root over the depth limit, checked before the item limit, decides the failure.
Result<void> check_menu_trees(std::span<std::shared_ptr<MenuNode> const> nodes)
{
    std::map<MenuNode const*, TreeSize> known;
    for (auto const& node : nodes) {
        auto const size = tree_size(*node, known);
        if (size.depth > kMaxMenuDepth)
            return Failure{"menus nest at most " + std::to_string(kMaxMenuDepth)
                           + " levels of submenus deep"};
        if (size.items > kMaxMenuTreeItems)
            return Failure{"a menu shows at most " + std::to_string(kMaxMenuTreeItems)
                           + " items on all its levels, counting an item again for each place "
                             "it sits"};
    }
    return {};
}

// A fresh memo each call; a tree past the limit reports kMaxMenuTreeItems + 1, not its full count.
std::size_t menu_tree_items(MenuNode const& menu)
{
    std::map<MenuNode const*, TreeSize> known;
    return tree_size(menu, known).items;
}

// The limit is inclusive: exactly kMaxShownMenuItems items are allowed.
Result<void> check_shown_menu_items(std::size_t items)
{
    if (items <= kMaxShownMenuItems)
        return {};
    return Failure{"the page's tray icons and menu bars would show " + std::to_string(items)
                   + " menu items together, more than the " + std::to_string(kMaxShownMenuItems)
                   + " they may"};
}

std::optional<MenuNodeKind> menu_node_kind(std::string_view word)
{
    for (auto const& [name, kind] : kKinds)
        if (name == word)
            return kind;
    return std::nullopt;
}

std::string_view menu_node_kind_word(MenuNodeKind kind)
{
    for (auto const& [name, each] : kKinds)
        if (each == kind)
            return name;
    // Reached only for a kind the table lacks, which then reads as "normal".
    return "normal";
}

std::optional<PredefinedAction> predefined_action(std::string_view word)
{
    for (auto const& [name, action] : kActions)
        if (name == word)
            return action;
    return std::nullopt;
}

// Compares node identity, not content, searching depth first; insert_menu_items uses it to refuse
// an item that already contains the target menu, which would make the tree a cycle.
bool menu_contains(MenuNode const& menu, MenuNode const& node)
{
    if (&menu == &node)
        return true;
    return std::any_of(menu.items.begin(), menu.items.end(),
                       [&](auto const& item) { return menu_contains(*item, node); });
}

Result<void> insert_menu_items(MenuNode& menu, std::size_t position,
                               std::vector<std::shared_ptr<MenuNode>> const& items)
{
    // Fails when holds_items is false for the target, before any other check.
    if (!menu.holds_items())
        return Failure{"only a menu or a submenu holds items"};
    if (position > menu.items.size())
        return Failure{"position " + std::to_string(position) + " is past the menu's "
                       + std::to_string(menu.items.size()) + " items"};
    // This limit counts only the menu's direct items; the whole tree's size is checked separately
    // by check_menu_trees.
    if (menu.items.size() + items.size() > kMaxMenuItems)
        return Failure{"a menu holds at most " + std::to_string(kMaxMenuItems) + " items"};
    // Every new item is checked before any is inserted, so a failure leaves the menu unchanged.
    for (auto const& item : items) {
        if (item->kind == MenuNodeKind::Menu)
            return Failure{"a menu cannot be an item; make a submenu"};
        if (menu_contains(*item, menu))
            return Failure{"a submenu cannot hold itself"};
    }
    // Inserts the shared pointers themselves, so each node may now sit here and in its earlier
    // places at once.
    menu.items.insert(menu.items.begin() + std::ptrdiff_t(position), items.begin(), items.end());
    return {};
}

// Looks only at direct items and removes the first with that address; the returned pointer keeps
// the node alive for the caller, and null means it was not a direct item.
std::shared_ptr<MenuNode> remove_menu_item(MenuNode& menu, MenuNode const& item)
{
    auto found = std::find_if(menu.items.begin(), menu.items.end(),
                              [&](auto const& each) { return each.get() == &item; });
    if (found == menu.items.end())
        return nullptr;
    auto removed = *found;
    menu.items.erase(found);
    return removed;
}

std::shared_ptr<MenuNode> remove_menu_item_at(MenuNode& menu, std::size_t position)
{
    // Any position at or past the end yields null and changes nothing.
    if (position >= menu.items.size())
        return nullptr;
    auto removed = menu.items[position];
    menu.items.erase(menu.items.begin() + std::ptrdiff_t(position));
    return removed;
}

// Pre-order search: an item is tested before its own items, and an earlier sibling's subtree
// before later siblings, so the first match in that order wins.
std::shared_ptr<MenuNode> find_menu_item(MenuNode const& menu, std::string_view id)
{
    for (auto const& item : menu.items) {
        if (item->id == id)
            return item;
        if (auto inner = find_menu_item(*item, id))
            return inner;
    }
    return nullptr;
}

// Splits on '+': every part but the last must be a modifier, the last is the key, all compared
// case-insensitively. "CmdOrCtrl+Shift+S" gives "<Control>", then "<Shift>", then key "s",
// answering "<Control><Shift>s".
Result<std::string> accelerator_for_gtk(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kModifiers{{
        {"cmdorctrl", "<Control>"}, {"commandorcontrol", "<Control>"}, {"ctrl", "<Control>"},
        {"control", "<Control>"},   {"cmd", "<Super>"},               {"command", "<Super>"},
        {"super", "<Super>"},       {"meta", "<Super>"},              {"alt", "<Alt>"},
        {"option", "<Alt>"},        {"shift", "<Shift>"},
    }};
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kKeys{{
        {"enter", "Return"},     {"return", "Return"},   {"tab", "Tab"},
        {"space", "space"},      {"backspace", "BackSpace"}, {"delete", "Delete"},
        {"escape", "Escape"},    {"esc", "Escape"},      {"up", "Up"},
        {"down", "Down"},        {"left", "Left"},       {"right", "Right"},
        {"home", "Home"},        {"end", "End"},         {"pageup", "Page_Up"},
        {"pagedown", "Page_Down"}, {"insert", "Insert"}, {"plus", "plus"},
        {"minus", "minus"},      {"equal", "equal"},
    }};
    std::string modifiers;
    std::string key;
    std::size_t start = 0;
    // Running while start equals the size makes a trailing '+' produce a final empty part, which
    // fails; the plus key must be written "plus".
    while (start <= text.size()) {
        auto end = text.find('+', start);
        if (end == std::string_view::npos)
            end = text.size();
        auto const part = text.substr(start, end - start);
        bool const last = end == text.size();
        start = end + 1;
        if (part.empty())
            return Failure{"the accelerator \"" + std::string(text) + "\" has an empty part"};
        auto const word = lower(part);
        if (!last) {
            auto found = std::find_if(kModifiers.begin(), kModifiers.end(),
                                      [&](auto const& m) { return m.first == word; });
            if (found == kModifiers.end())
                return Failure{"\"" + std::string(part) + "\" is not a modifier"};
            // A modifier named twice, as in "Ctrl+Control+X", is written once.
            if (modifiers.find(found->second) == std::string::npos)
                modifiers += found->second;
            continue;
        }
        // A single letter or digit becomes the key in lower case.
        if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0]))) {
            key = word;
        } else if (word.size() >= 2 && word[0] == 'f'
                   && std::all_of(word.begin() + 1, word.end(), ::isdigit)
                   && std::stoi(word.substr(1)) >= 1 && std::stoi(word.substr(1)) <= 24) {
            // Function keys f1 to f24 are accepted: "f12" becomes "F12".
            key = "F" + word.substr(1);
        } else {
            // Any other key must be one of the named keys; its GTK name is used.
            auto found = std::find_if(kKeys.begin(), kKeys.end(),
                                      [&](auto const& k) { return k.first == word; });
            if (found == kKeys.end())
                return Failure{"\"" + std::string(part) + "\" is not a key"};
            key = found->second;
        }
    }
    // Modifiers in the order first written, followed by the key.
    return modifiers + key;
}

} // namespace shell
