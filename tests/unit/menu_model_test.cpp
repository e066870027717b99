#include "shell/core/menu_model.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using shell::MenuNode;
using shell::MenuNodeKind;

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
    ASSERT_TRUE(shell::insert_menu_items(*menu, 0, {sub}));
    ASSERT_TRUE(shell::insert_menu_items(*sub, 0, {inner}));
    ASSERT_TRUE(shell::insert_menu_items(*inner, 0, {item}));

    struct Refusal {
        char const* name;
        MenuNode* target;
        std::shared_ptr<MenuNode> added;
        std::size_t position;
    };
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
    std::vector<std::shared_ptr<MenuNode>> many(shell::kMaxMenuItems, item);
    EXPECT_FALSE(shell::insert_menu_items(*menu, 0, many));

    EXPECT_EQ(shell::find_menu_item(*menu, "item"), item);
    EXPECT_EQ(shell::find_menu_item(*menu, "none"), nullptr);
    EXPECT_EQ(shell::remove_menu_item_at(*menu, 1), nullptr);
    EXPECT_EQ(shell::remove_menu_item(*sub, *inner), inner);
    EXPECT_EQ(shell::remove_menu_item(*sub, *inner), nullptr);
    EXPECT_EQ(shell::find_menu_item(*menu, "item"), nullptr);
}

TEST(MenuModel, AcceleratorsInGtkWords)
{
    struct Case {
        char const* given;
        char const* gtk;   // null: refused
    };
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
            ASSERT_TRUE(gtk) << gtk.error();
            EXPECT_EQ(gtk.value(), c.gtk);
        } else {
            EXPECT_FALSE(gtk);
        }
    }
}

} // namespace
