/*
 * Serves the menu command set: handle picks the command, sends creation to make or build_default,
 * menu bars to set_menu_bars and everything naming an existing node to on_node, then replies with
 * the result. Each MenuNode tree is held as a resource of the calling page through hold, which
 * gives it the resource id that later commands pass as "rid" and page_menu_node resolves. Commands
 * that add items check the page's trees and shown menus against their size limits before keeping
 * the change. After an edit, refresh_page_menus rebuilds the page's tray menus and menu bars from
 * the edited trees.
 */
#include "shell/sets/menu_set.h"

#include "shell/core/arg_readers.h"
#include "shell/core/command_args.h"
#include "shell/core/held_limits.h"
#include "shell/sets/page_menus.h"
#include "shell/sets/page_resources.h"
#include "shell/sets/reply_helpers.h"
#include "shell/sets/set_commands.h"

namespace shell {

namespace {

using Node = std::shared_ptr<MenuNode>;

// Builds the failure text that names the command, the rejected key and the reason; most argument
// errors in this file go through it.
Failure invalid(CommandMessage const& message, std::string_view key, std::string reason)
{
    return Failure{invalid_args_text(message.command(), key, reason)};
}

// Labels used for predefined items when the page gives no text, written in the underscore-mnemonic
// form GTK labels use.
std::string_view default_text(PredefinedAction action)
{
    switch (action) {
    case PredefinedAction::Separator: return "";
    case PredefinedAction::Undo: return "_Undo";
    case PredefinedAction::Redo: return "_Redo";
    case PredefinedAction::Cut: return "Cu_t";
    case PredefinedAction::Copy: return "_Copy";
    case PredefinedAction::Paste: return "_Paste";
    case PredefinedAction::SelectAll: return "Select _All";
    case PredefinedAction::Minimise: return "Mi_nimise";
    case PredefinedAction::Maximise: return "Ma_ximise";
    case PredefinedAction::Quit: return "_Quit";
    }
    // Reached only by a value outside the listed enumerators.
    return "";
}

// The reply shape for a node: its resource id, the page's own id and the kind as a word; create,
// MenuItems and MenuFindItem answer with it.
nlohmann::json describe(MenuNode const& node)
{
    return {{"rid", node.resource_id}, {"id", node.id}, {"kind", menu_node_kind_word(node.kind)}};
}

// Registers the node as a MenuItem resource of the caller's page and writes the new id into the
// node, so describe and item_options (which builds "kv-item:<rid>") see it.
Result<Node> hold(CommandMessage const& message, Node node)
{
    auto held = hold_for_page(message, ResourceKind::MenuItem, node);
    if (!held)
        return held.failure();
    node->resource_id = *held;
    return node;
}

// After items went in somewhere: every tree of the page (and `made`, not yet held) must stay
// within the depth and size a menu may have.
Result<void> check_page_trees(CommandMessage const& message, Node made = nullptr)
{
    // Gathers every menu node the caller's page holds; `made` is appended because it is not held
    // yet and would otherwise escape the limits.
    std::vector<Node> nodes;
    for (auto const& held : resources_of(message.app())
                                .held_by(message.caller().window_label, ResourceKind::MenuItem))
        nodes.push_back(std::static_pointer_cast<MenuNode>(held.value));
    if (made)
        nodes.push_back(std::move(made));
    return check_menu_trees(nodes);
}

Result<std::vector<Node>> read_items(CommandMessage const& message, nlohmann::json const& args)
{
    // Each entry is wrapped as {"items": entry} so page_menu_node, which reads a key from an
    // object, can resolve it and name "items" in its error; the first bad entry stops the whole
    // read.
    auto const* list = args.is_object() && args.contains("items") ? &args["items"] : nullptr;
    if (!list || !list->is_array())
        return invalid(message, "items", "expected an array of resource ids");
    std::vector<Node> items;
    for (auto const& entry : *list) {
        auto node = page_menu_node(message, nlohmann::json{{"items", entry}}, "items");
        if (!node)
            return node.failure();
        items.push_back(node.value());
    }
    return items;
}

Result<std::optional<std::string>> read_accelerator(CommandMessage const& message,
                                                    nlohmann::json const& args)
{
    // When no value is read the result is an empty optional, which clears an accelerator; a given
    // one must convert to GTK's form or fails under "accelerator".
    auto given = read_optional_string_arg(args, message.command(), "accelerator");
    if (!given)
        return given.failure();
    if (!given->has_value())
        return std::optional<std::string>();
    auto gtk = accelerator_for_gtk(**given);
    if (!gtk)
        return invalid(message, "accelerator", gtk.error());
    return std::optional<std::string>(gtk.value());
}

Result<std::optional<RgbaImage>> read_icon(CommandMessage const& message, nlohmann::json const& args)
{
    // The icon names an Image resource of the page and must fit kMaxMenuIconSide; the returned
    // optional holds a copy, so later changes to that image resource do not reach the menu item.
    if (!has_value(args, "icon"))
        return std::optional<RgbaImage>();
    auto image = page_resource<RgbaImage>(message, args, "icon", ResourceKind::Image);
    if (!image)
        return image.failure();
    if (auto fits = check_picture_side(message.command(), "icon", *image.value(), kMaxMenuIconSide);
        !fits)
        return fits.failure();
    return std::optional<RgbaImage>(*image.value());
}

Result<nlohmann::json> make(CommandMessage const& message, nlohmann::json const& args)
{
    auto const& name = message.command();
    auto word = read_string_arg(args, name, "kind");
    if (!word)
        return word.failure();
    // The kind word is read first, and every other field is read before any is stored, so failing
    // input leaves nothing held.
    auto kind = menu_node_kind(*word);
    if (!kind)
        return invalid(message, "kind", "expected one of menu, submenu, normal, check, icon, "
                                        "separator, predefined");
    auto node = std::make_shared<MenuNode>();
    node->kind = *kind;
    auto id = read_optional_text_arg(args, name, "id", kMaxPageIdBytes);
    auto text = read_optional_text_arg(args, name, "text", kMaxLabelBytes);
    auto enabled = read_optional_bool_arg(args, name, "enabled");
    auto checked = read_optional_bool_arg(args, name, "checked");
    if (!id || !text || !enabled || !checked)
        return !id ? id.failure() : !text ? text.failure() : !enabled ? enabled.failure()
                                                                     : checked.failure();
    auto accelerator = read_accelerator(message, args);
    if (!accelerator)
        return accelerator.failure();
    auto icon = read_icon(message, args);
    if (!icon)
        return icon.failure();
    // Defaults: empty id and text, enabled, not checked.
    node->id = id->value_or("");
    node->text = text->value_or("");
    node->enabled = enabled->value_or(true);
    node->checked = checked->value_or(false);
    node->accelerator = *accelerator;
    node->icon = std::move(icon.value());
    if (*kind == MenuNodeKind::Predefined) {
        auto action_word = read_string_arg(args, name, "action");
        if (!action_word)
            return action_word.failure();
        auto action = predefined_action(*action_word);
        if (!action)
            return invalid(message, "action", "no predefined item is called \"" + *action_word + "\"");
        node->action = *action;
        // The default label replaces only an absent text; a text the page gave is kept.
        if (!text->has_value())
            node->text = default_text(*action);
    }
    // Children are inserted at position 0 of the new node, then all of the page's trees plus this
    // unheld node are checked; a failure drops the node without holding it.
    if (has_value(args, "items")) {
        auto items = read_items(message, args);
        if (!items)
            return items.failure();
        if (auto put = insert_menu_items(*node, 0, *items); !put)
            return invalid(message, "items", put.error());
        if (auto fits = check_page_trees(message, node); !fits)
            return invalid(message, "items", fits.error());
    }
    // Holding comes last, so every earlier failure returns before the node gets a resource id.
    auto held = hold(message, node);
    if (!held)
        return held.failure();
    return describe(*node);
}

// A held predefined item carrying its default label; submenu builds its children with it.
Result<Node> predefined(CommandMessage const& message, PredefinedAction action)
{
    auto node = std::make_shared<MenuNode>();
    node->kind = MenuNodeKind::Predefined;
    node->action = action;
    node->text = default_text(action);
    return hold(message, node);
}

// Each child is held before the submenu itself, and the first failing child ends the build.
Result<Node> submenu(CommandMessage const& message, std::string text,
                     std::initializer_list<PredefinedAction> actions)
{
    auto menu = std::make_shared<MenuNode>();
    menu->kind = MenuNodeKind::Submenu;
    menu->text = std::move(text);
    for (auto action : actions) {
        auto item = predefined(message, action);
        if (!item)
            return item.failure();
        menu->items.push_back(item.value());
    }
    return hold(message, menu);
}

// What a Linux desktop application's menu bar offers by default.
Result<nlohmann::json> build_default(CommandMessage const& message)
{
    using A = PredefinedAction;
    // The root is a Menu with File (Quit), Edit (undo, redo, separator, clipboard, select all) and
    // Window (minimise, maximise) submenus; only the root is described in the reply, so the page
    // reaches the children through MenuItems.
    auto menu = std::make_shared<MenuNode>();
    menu->kind = MenuNodeKind::Menu;
    auto file = submenu(message, "_File", {A::Quit});
    auto edit = submenu(message, "_Edit",
                        {A::Undo, A::Redo, A::Separator, A::Cut, A::Copy, A::Paste, A::SelectAll});
    auto window = submenu(message, "_Window", {A::Minimise, A::Maximise});
    // All three submenus are built before any result is looked at; the first failure in the order
    // File, Edit, Window is returned.
    for (auto* part : {&file, &edit, &window}) {
        if (!*part)
            return part->failure();
        menu->items.push_back(part->value());
    }
    auto held = hold(message, menu);
    if (!held)
        return held.failure();
    return describe(*menu);
}

Result<nlohmann::json> insert(CommandMessage const& message, nlohmann::json const& args,
                              Command command, MenuNode& menu)
{
    if (!menu.holds_items())
        return invalid(message, "rid", "only a menu or a submenu holds items");
    auto items = read_items(message, args);
    if (!items)
        return items.failure();
    // Prepend puts items at 0 and append at the current end; only MenuInsert reads "position",
    // capped at kMaxMenuItems.
    std::size_t position = command == Command::MenuPrepend ? 0 : menu.items.size();
    if (command == Command::MenuInsert) {
        auto at = read_count_arg(args, message.command(), "position", kMaxMenuItems);
        if (!at)
            return at.failure();
        position = *at;
    }
    // A rejected insertion is blamed on "position" when that position lies past the end of the
    // menu, otherwise on the items.
    if (auto put = insert_menu_items(menu, position, *items); !put)
        return invalid(message, command == Command::MenuInsert && position > menu.items.size()
                                    ? "position" : "items",
                       put.error());
    // The node was changed in place, so both checks see the new counts; the default replaced place
    // leaves nothing of the page out of the shown sum.
    auto fits = check_page_trees(message);
    if (fits)
        fits = check_shown_menus(message.app(), message.caller().window_label);
    if (!fits) {
        // Rollback removes the span just inserted: with 3 items and 2 inserted at position 1, the
        // new items sit at indices 1 and 2 and erasing begin()+1 up to begin()+3 restores the
        // original 3.
        auto const from = menu.items.begin() + std::ptrdiff_t(position);
        menu.items.erase(from, from + std::ptrdiff_t(items->size()));
        return invalid(message, "items", fits.error());
    }
    return nlohmann::json();
}

Result<nlohmann::json> pop_up(CommandMessage const& message, nlohmann::json const& args,
                              MenuNode const& menu)
{
    if (!menu.holds_items())
        return invalid(message, "rid", "only a menu or a submenu pops up");
    // Without "at" no point is passed and the window chooses where the menu opens; with it, "at"
    // must be an object whose x and y are numbers.
    std::optional<ScreenPoint> at;
    if (has_value(args, "at")) {
        auto const& given = args["at"];
        auto x = read_number_arg(given, message.command(), "x");
        auto y = read_number_arg(given, message.command(), "y");
        if (!x || !y)
            return !x ? x.failure() : y.failure();
        at = ScreenPoint{screen_coordinate(*x), screen_coordinate(*y)};
    }
    auto window = message.app().window(message.caller().window_label);
    if (!window)
        return Failure{"window " + message.caller().window_label + " not found"};
    // The pop-up receives options built from the tree as it is now, and its activations reach the
    // caller's page through page_menu_handler.
    auto shown = window->pop_up_menu(menu_options_of(menu), at,
                                     page_menu_handler(message.app(), message.caller().window_label));
    if (!shown)
        return shown.failure();
    return nlohmann::json();
}

Result<nlohmann::json> set_menu_bars(CommandMessage const& message, nlohmann::json const& args,
                                     bool every_window)
{
    Node menu;
    // A "rid" given with a value must be a Menu; a "rid" present without a value leaves menu null,
    // which clears the bar or bars, while an absent "rid" key is an error.
    if (has_value(args, "rid")) {
        auto node = page_menu_node(message, args, "rid");
        if (!node)
            return node.failure();
        if (node.value()->kind != MenuNodeKind::Menu)
            return invalid(message, "rid", "a menu bar is made of a menu");
        menu = node.value();
    } else if (!args.is_object() || !args.contains("rid")) {
        return invalid(message, "rid", "command " + message.command() + " missing required key rid");
    }
    auto const& page = message.caller().window_label;
    if (every_window) {
        // Every window's bar at once: the sum is over them all.
        std::size_t const windows = message.app().windows().size();
        // One menu is shown on every window, so its size counts once per window: a 40-item tree
        // with 3 windows counts 120; unlike the single-window case, the page's trays and other
        // bars are not added.
        std::size_t const items = menu ? menu_tree_items(*menu) * windows : 0;
        if (auto fits = check_shown_menu_items(items); !fits)
            return invalid(message, "rid", fits.error());
    } else if (auto fits = check_shown_menus(message.app(), page, {nullptr, page}, menu); !fits) {
        return invalid(message, "rid", fits.error());
    }
    if (!every_window) {
        auto shown = set_page_menu_bar(message.app(), page, page, menu);
        if (!shown)
            return shown.failure();
        return nlohmann::json();
    }
    // Linux has no application menu of its own: it is every window's menu bar.
    for (auto const& window : message.app().windows())
        if (auto shown = set_page_menu_bar(message.app(), window.label(), page, menu); !shown)
            return shown.failure();
    return nlohmann::json();
}

// The commands that act on one existing node given as "rid".
Result<nlohmann::json> on_node(CommandMessage const& message, nlohmann::json const& args,
                               Command command)
{
    auto const& name = message.command();
    // The "rid" node is resolved before dispatch, so an unknown rid is reported even for a command
    // this switch does not handle.
    auto found = page_menu_node(message, args, "rid");
    if (!found)
        return found.failure();
    auto& node = *found.value();
    // Rebuilds the page's tray menus and menu bars so shown copies match the edited tree, then
    // replies null.
    auto const changed = [&]() -> Result<nlohmann::json> {
        refresh_page_menus(message.app(), message.caller().window_label);
        return nlohmann::json();
    };
    auto needs_items = [&]() -> Result<void> {
        if (!node.holds_items())
            return invalid(message, "rid", "only a menu or a submenu holds items");
        return {};
    };
    switch (command) {
    case Command::MenuAppend:
    case Command::MenuPrepend:
    case Command::MenuInsert: {
        auto done = insert(message, args, command, node);
        // A failed insertion has already been rolled back, so only a success refreshes the shown
        // menus.
        return done ? changed() : done;
    }
    case Command::MenuRemove: {
        if (auto ok = needs_items(); !ok)
            return ok.failure();
        auto item = page_menu_node(message, args, "item");
        if (!item)
            return item.failure();
        // Replies whether the item was found in this node; the shown menus are refreshed either
        // way.
        bool const removed = remove_menu_item(node, *item.value()) != nullptr;
        (void)changed();
        return nlohmann::json(removed);
    }
    case Command::MenuRemoveAt: {
        if (auto ok = needs_items(); !ok)
            return ok.failure();
        auto at = read_count_arg(args, name, "position", kMaxMenuItems);
        if (!at)
            return at.failure();
        // Replies with the removed item's resource id, or null when nothing was removed at that
        // position.
        auto removed = remove_menu_item_at(node, *at);
        (void)changed();
        return removed ? nlohmann::json(removed->resource_id) : nlohmann::json();
    }
    case Command::MenuItems: {
        if (auto ok = needs_items(); !ok)
            return ok.failure();
        auto list = nlohmann::json::array();
        for (auto const& item : node.items)
            list.push_back(describe(*item));
        return list;
    }
    case Command::MenuFindItem: {
        auto id = read_string_arg(args, name, "id");
        if (!id)
            return id.failure();
        auto item = find_menu_item(node, *id);
        return item ? describe(*item) : nlohmann::json();
    }
    case Command::MenuText: return nlohmann::json(node.text);
    case Command::MenuSetText: {
        auto text = read_text_arg(args, name, "text", kMaxLabelBytes);
        if (!text)
            return text.failure();
        node.text = *text;
        return changed();
    }
    case Command::MenuIsEnabled: return nlohmann::json(node.enabled);
    case Command::MenuSetEnabled: {
        auto enabled = read_bool_arg(args, name, "enabled");
        if (!enabled)
            return enabled.failure();
        node.enabled = *enabled;
        return changed();
    }
    case Command::MenuIsChecked:
    case Command::MenuSetChecked: {
        // Both reading and setting the mark are refused for any node that is not a Check item.
        if (node.kind != MenuNodeKind::Check)
            return invalid(message, "rid", "only a check item has a mark");
        if (command == Command::MenuIsChecked)
            return nlohmann::json(node.checked);
        auto checked = read_bool_arg(args, name, "checked");
        if (!checked)
            return checked.failure();
        node.checked = *checked;
        return changed();
    }
    case Command::MenuSetAccelerator: {
        // The key must be present; a present key that reads as no value clears the accelerator.
        if (!args.contains("accelerator"))
            return invalid(message, "accelerator",
                           "command " + name + " missing required key accelerator");
        auto accelerator = read_accelerator(message, args);
        if (!accelerator)
            return accelerator.failure();
        node.accelerator = *accelerator;
        return changed();
    }
    case Command::MenuSetIcon: {
        if (node.kind != MenuNodeKind::Icon)
            return invalid(message, "rid", "only an icon item has an icon");
        // The key is required; a present key without a value removes the icon through read_icon's
        // empty result.
        if (!args.contains("icon"))
            return invalid(message, "icon", "command " + name + " missing required key icon");
        auto icon = read_icon(message, args);
        if (!icon)
            return icon.failure();
        node.icon = std::move(icon.value());
        return changed();
    }
    case Command::MenuPopUp: return pop_up(message, args, node);
    // The macOS menu bar's Help and Window menus: Linux menu bars have no such roles.
    case Command::MenuSetMacHelpMenu:
    case Command::MenuSetMacWindowMenu:
        // Only the kind is checked; a submenu is accepted and nothing changes.
        if (node.kind != MenuNodeKind::Submenu)
            return invalid(message, "rid", "expected a submenu");
        return nlohmann::json();
    default: break;
    }
    // Commands of the menu set that this switch does not list.
    return Failure{not_supported_text(name)};
}

bool handle(CommandMessage& message)
{
    // A message of another set yields no command, and false lets the caller offer it elsewhere.
    auto command = command_of(message, CommandSetId::Menu);
    if (!command)
        return false;
    auto const* args = args_or_reply(message);
    // Without arguments the message counts as handled and no further reply is sent here.
    if (!args)
        return true;
    Result<nlohmann::json> answer = nlohmann::json();
    switch (*command) {
    case Command::MenuCreate: answer = make(message, *args); break;
    case Command::MenuCreateDefault: answer = build_default(message); break;
    case Command::MenuSetAppMenu: answer = set_menu_bars(message, *args, true); break;
    case Command::MenuSetWindowMenu: answer = set_menu_bars(message, *args, false); break;
    default: answer = on_node(message, *args, *command); break;
    }
    reply_result(message, answer);
    return true;
}

} // namespace

// The set is named from its command_set_info entry and answers through handle.
CommandSet menu_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::Menu).name), handle};
}

} // namespace shell
