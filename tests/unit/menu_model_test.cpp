/*
 * Checks the menu tree helpers. It covers inserting items and the refusals that keep trees finite
 * and free of cycles, finding and removing items, the depth limit and the limit on shown items. It
 * also covers turning accelerator strings into GTK accelerator notation. Nodes are shared_ptrs, so
 * one node can sit in a parent many times, and the tests use that to build small graphs that show
 * many items.
 */
#include "shell/core/menu_model.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using shell::MenuNode;
using shell::MenuNodeKind;

// A node of the given kind; the id is empty unless given.
std::shared_ptr<MenuNode> node(MenuNodeKind kind, char const* id = "")
{
    auto made = std::make_shared<MenuNode>();
    made->kind = kind;
    made->id = id;
    return made;
}

TEST(MenuModel, InsertKeepsMenusFiniteAndAcyclic)
{
    auto menu = node(MenuNodeKind::Menu);
    auto sub = node(MenuNodeKind::Submenu, "sub");
    auto inner = node(MenuNodeKind::Submenu, "inner");
    auto item = node(MenuNodeKind::Normal, "item");
    // Builds the chain menu, sub, inner, item, which the refusals and lookups below use.
    ASSERT_TRUE(shell::insert_menu_items(*menu, 0, {sub}));
    ASSERT_TRUE(shell::insert_menu_items(*sub, 0, {inner}));
    ASSERT_TRUE(shell::insert_menu_items(*inner, 0, {item}));

    struct Refusal {
        char const* name;
        MenuNode* target;
        std::shared_ptr<MenuNode> added;
        std::size_t position;
    };
    // Each insert must fail and leave the target's item count as it was. Putting sub into itself,
    // or sub into inner, would make a cycle. menu holds only sub, so position 2 lies past the end.
    Refusal const refusals[] = {
        {"into_an_item", item.get(), node(MenuNodeKind::Normal), 0},
        {"a_top_level_menu", sub.get(), node(MenuNodeKind::Menu), 0},
        {"itself", sub.get(), sub, 0},
        {"its_own_ancestor", inner.get(), sub, 0},
        {"past_the_end", menu.get(), node(MenuNodeKind::Normal), 2},
    };
    for (auto const& r : refusals) {
        SCOPED_TRACE(r.name);
        auto const before = r.target->items.size();
        EXPECT_FALSE(shell::insert_menu_items(*r.target, r.position, {r.added}));
        EXPECT_EQ(r.target->items.size(), before);
    }
    // menu already holds sub, so kMaxMenuItems more would pass the limit by one.
    std::vector<std::shared_ptr<MenuNode>> many(shell::kMaxMenuItems, item);
    EXPECT_FALSE(shell::insert_menu_items(*menu, 0, many));

    // The search goes through nested submenus: item sits three levels below menu.
    EXPECT_EQ(shell::find_menu_item(*menu, "item"), item);
    EXPECT_EQ(shell::find_menu_item(*menu, "none"), nullptr);
    // menu holds one item, so index 1 removes nothing.
    EXPECT_EQ(shell::remove_menu_item_at(*menu, 1), nullptr);
    // The node is removed by identity and returned; a second removal finds nothing.
    EXPECT_EQ(shell::remove_menu_item(*sub, *inner), inner);
    EXPECT_EQ(shell::remove_menu_item(*sub, *inner), nullptr);
    // item is still inside inner, but it can no longer be reached from menu once inner is
    // detached.
    EXPECT_EQ(shell::find_menu_item(*menu, "item"), nullptr);
}

TEST(MenuModel, TreesAreBoundedInDepthAndInItemsShown)
{
    // A chain of submenus: each level more is one level deeper.
    auto menu = node(MenuNodeKind::Menu);
    std::vector<std::shared_ptr<MenuNode>> chain{menu};
    // kMaxMenuDepth submenus below menu pass; the one added after the loop fails, and the message
    // gives the limit as 8.
    for (std::size_t level = 0; level < shell::kMaxMenuDepth; ++level) {
        auto sub = node(MenuNodeKind::Submenu);
        chain.back()->items.push_back(sub);
        chain.push_back(sub);
    }
    EXPECT_TRUE(shell::check_menu_trees(chain));
    chain.back()->items.push_back(node(MenuNodeKind::Submenu));
    auto deep = shell::check_menu_trees(chain);
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error(), "menus nest at most 8 levels of submenus deep");

    // Few nodes, each put into its parent many times: counted as shown, not as held.
    auto leaf = node(MenuNodeKind::Submenu);
    leaf->items.assign(7, node(MenuNodeKind::Normal));   // shows 7
    auto middle = node(MenuNodeKind::Submenu);
    middle->items.assign(8, leaf);                        // 8 * (1 + 7) = 64
    auto top = node(MenuNodeKind::Menu);
    top->items.assign(8, middle);                         // 8 * (1 + 64) = 520
    std::vector<std::shared_ptr<MenuNode>> const nodes{leaf, middle, top};
    auto wide = shell::check_menu_trees(nodes);
    ASSERT_FALSE(wide);
    EXPECT_NE(wide.error().find("at most 512 items"), std::string::npos);
    top->items.pop_back();                                // 7 * 65 = 455
    EXPECT_TRUE(shell::check_menu_trees(nodes));
    // Counts what top shows beneath it, with each shared node counted once for every place it
    // appears.
    EXPECT_EQ(shell::menu_tree_items(*top), 455u);
    // The limit itself passes, and one more fails.
    EXPECT_TRUE(shell::check_shown_menu_items(shell::kMaxShownMenuItems));
    EXPECT_FALSE(shell::check_shown_menu_items(shell::kMaxShownMenuItems + 1));

    // Five levels of a submenu 64 times into its parent would be 64^5 widgets: counting
    // stops just past the limit, at once.
    std::vector<std::shared_ptr<MenuNode>> bomb{node(MenuNodeKind::Submenu)};
    // 64^5 is 1073741824 shown submenus from only six distinct nodes.
    for (int level = 0; level < 5; ++level) {
        auto parent = node(MenuNodeKind::Submenu);
        parent->items.assign(64, bomb.back());
        bomb.push_back(parent);
    }
    EXPECT_FALSE(shell::check_menu_trees(bomb));
}

TEST(MenuModel, AcceleratorsInGtkWords)
{
    struct Case {
        char const* given;
        char const* gtk;   // null: refused
    };
    // CmdOrCtrl becomes <Control>, a repeated modifier is kept once, modifier words ignore case, a
    // single letter is lowercased, and named keys take GTK key names. Refused are a modifier with
    // no key, an empty string, an unknown modifier, F25, a two-letter key, and a key placed before
    // a modifier.
    Case const cases[] = {
        {"CmdOrCtrl+S", "<Control>s"},
        {"Ctrl+Shift+Z", "<Control><Shift>z"},
        {"Alt+F4", "<Alt>F4"},
        {"Super+Space", "<Super>space"},
        {"shift+PageDown", "<Shift>Page_Down"},
        {"Ctrl+Ctrl+1", "<Control>1"},
        {"Enter", "Return"},
        {"Ctrl+", nullptr},
        {"", nullptr},
        {"Hyper+S", nullptr},
        {"Ctrl+F25", nullptr},
        {"Ctrl+SS", nullptr},
        {"S+Ctrl", nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.given);
        auto gtk = shell::accelerator_for_gtk(c.given);
        if (c.gtk) {
            // The refusal's error is printed if a string that should convert does not.
            ASSERT_TRUE(gtk) << gtk.error();
            EXPECT_EQ(gtk.value(), c.gtk);
        } else {
            EXPECT_FALSE(gtk);
        }
    }
}

} // namespace
