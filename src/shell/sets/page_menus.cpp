/*
 * Shows page menu trees natively: item_options turns each MenuNode into MenuItemOptions whose id
 * is "kv-item:" plus its resource id, and activate parses that id back to the held node when a
 * native menu reports an item. Menu bars shown for a page are recorded per window, together with
 * the page they belong to, so refresh_page_menus can rebuild them and the page's tray menus after
 * edits, and forget_menu_bars clears them when the page goes. check_shown_menus sums the items of
 * a page's shown menus for the size limit.
 */
#include "shell/sets/page_menus.h"

#include "shell/sets/page_holdings.h"
#include "shell/sets/page_resources.h"
#include "shell/tray_presence.h"

#include <charconv>
#include <map>

namespace shell {

namespace {

constexpr std::string_view kItemPrefix = "kv-item:";

// A window's bar may belong to another window's page, as when one page sets every window's bar.
struct MenuBars {
    // window label -> the page's menu shown as that window's menu bar, with the page it is of
    std::map<std::string, std::pair<std::string, std::shared_ptr<MenuNode>>, std::less<>> shown;
};

struct MenuBarsSlot {
    std::shared_ptr<MenuBars> bars;
};

MenuBars& bars_of(Application const& app)
{
    app.manage(MenuBarsSlot{std::make_shared<MenuBars>()});
    return *app.try_state<MenuBarsSlot>()->bars;
}

// Clears each bar belonging to the page on windows that still exist and erases its record; erase
// yields the next iterator so the walk continues.
void forget_menu_bars(Application const& app, std::string const& page_label)
{
    auto& bars = bars_of(app);
    for (auto it = bars.shown.begin(); it != bars.shown.end();) {
        if (it->second.first != page_label) {
            ++it;
            continue;
        }
        if (auto window = app.window(it->first))
            (void)window->set_menu_bar(std::nullopt, {});
        it = bars.shown.erase(it);
    }
}

MenuItemOptions item_options(MenuNode const& node)
{
    MenuItemOptions item;
    // Resource id 42 gives the native id "kv-item:42", which activate parses back to 42.
    item.id = std::string(kItemPrefix) + std::to_string(node.resource_id);
    item.text = node.text;
    item.enabled = node.enabled;
    item.accelerator = node.accelerator;
    switch (node.kind) {
    case MenuNodeKind::Check: item.kind = MenuItemKind::Check; item.checked = node.checked; break;
    case MenuNodeKind::Icon: item.kind = MenuItemKind::Icon; item.icon = node.icon; break;
    case MenuNodeKind::Separator: item.kind = MenuItemKind::Separator; break;
    case MenuNodeKind::Predefined:
        // Only the Separator action becomes a native separator; other predefined actions are
        // normal items whose effect comes from activate.
        item.kind = node.action == PredefinedAction::Separator ? MenuItemKind::Separator
                                                               : MenuItemKind::Normal;
        break;
    // A nested Menu node is shown as a submenu, like a Submenu node, with its children converted
    // recursively.
    case MenuNodeKind::Menu:
    case MenuNodeKind::Submenu:
        item.kind = MenuItemKind::Submenu;
        for (auto const& child : node.items)
            item.items.push_back(item_options(*child));
        break;
    case MenuNodeKind::Normal: break;
    }
    return item;
}

void run_predefined(Application const& app, std::string const& window_label, PredefinedAction action)
{
    // Editing and window actions need the window and do nothing without it; Quit asks the
    // application to exit with code 0 in any case.
    auto window = app.window(window_label);
    using E = WebView::Editing;
    auto edit = [&](E command) {
        if (window)
            (void)window->web_view().run_editing(command);
    };
    switch (action) {
    case PredefinedAction::Separator: break;
    case PredefinedAction::Undo: edit(E::Undo); break;
    case PredefinedAction::Redo: edit(E::Redo); break;
    case PredefinedAction::Cut: edit(E::Cut); break;
    case PredefinedAction::Copy: edit(E::Copy); break;
    case PredefinedAction::Paste: edit(E::Paste); break;
    case PredefinedAction::SelectAll: edit(E::SelectAll); break;
    case PredefinedAction::Minimise:
        if (window)
            (void)iconify_window(*window);
        break;
    case PredefinedAction::Maximise:
        if (window)
            (void)window->toggle_maximised();
        break;
    case PredefinedAction::Quit: app.request_exit(0); break;
    }
}

void activate(Application const& app, std::string const& window_label, std::string const& item)
{
    if (!item.starts_with(kItemPrefix))
        return;
    // Ids without the prefix, or whose rest does not start with digits, are ignored, so native
    // items not built here pass through.
    std::uint64_t rid = 0;
    auto const digits = std::string_view(item).substr(kItemPrefix.size());
    if (std::from_chars(digits.data(), digits.data() + digits.size(), rid).ec != std::errc())
        return;
    // The lookup is restricted to the page of window_label, which is the page the handler was made
    // for.
    auto node = resources_of(app).find_as<MenuNode>(rid, window_label, ResourceKind::MenuItem);
    if (!node)
        return;  // released while its menu was open
    auto const& n = *node.value();
    // A predefined item runs its action and sends no event to the page.
    if (n.kind == MenuNodeKind::Predefined)
        return run_predefined(app, window_label, n.action);
    // The mark is toggled and the shown menus refreshed before the event, so the page reads the
    // new state when it receives it.
    if (n.kind == MenuNodeKind::Check) {
        node.value()->checked = !n.checked;
        refresh_page_menus(app, window_label);
    }
    (void)app.emit(kMenuActivatedEvent, {{"id", n.id}, {"rid", n.resource_id}});
}

} // namespace

Result<std::shared_ptr<MenuNode>> page_menu_node(CommandMessage const& message,
                                                 nlohmann::json const& args, std::string_view key)
{
    return page_resource<MenuNode>(message, args, key, ResourceKind::MenuItem);
}

MenuOptions menu_options_of(MenuNode const& menu)
{
    MenuOptions options;
    for (auto const& item : menu.items)
        options.items.push_back(item_options(*item));
    return options;
}

std::function<void(std::string const&)> page_menu_handler(Application const& app,
                                                          std::string const& window_label)
{
    // The handler holds only a weak reference, so an activation after the application state is
    // gone does nothing.
    std::weak_ptr<ApplicationState> weak = app.state();
    return [weak, window_label](std::string const& item) {
        if (auto state = weak.lock())
            activate(Application(state), window_label, item);
    };
}

void refresh_page_menus(Application const& app, std::string const& window_label)
{
    // Each tray the page holds gets its menu rebuilt, or no menu when the tray has none; every
    // recorded bar of the page is rebuilt too, even on other windows.
    for (auto const& held : resources_of(app).held_by(window_label, ResourceKind::Tray)) {
        auto const& tray = *std::static_pointer_cast<PageTray>(held.value);
        if (auto icon = app.tray_by_id(tray.tray_id))
            (void)icon->set_menu(tray.menu ? std::optional(menu_options_of(*tray.menu))
                                           : std::nullopt);
    }
    for (auto const& [label, shown] : bars_of(app).shown)
        if (shown.first == window_label)
            if (auto window = app.window(label))
                (void)window->set_menu_bar(menu_options_of(*shown.second),
                                           page_menu_handler(app, window_label));
}

Result<void> check_shown_menus(Application const& app, std::string const& page_label,
                               ShownPlace const& replaced, std::shared_ptr<MenuNode> const& instead)
{
    // With a 10-item tray menu and a 20-item bar on window "main", replacing main's bar by a
    // 25-item menu counts 25 + 10 = 35, since the replaced bar is skipped.
    std::size_t items = instead ? menu_tree_items(*instead) : 0;
    for (auto const& held : resources_of(app).held_by(page_label, ResourceKind::Tray)) {
        auto const& tray = *std::static_pointer_cast<PageTray>(held.value);
        if (&tray != replaced.tray && tray.menu)
            items += menu_tree_items(*tray.menu);
    }
    for (auto const& [label, shown] : bars_of(app).shown)
        if (shown.first == page_label && label != replaced.window_label)
            items += menu_tree_items(*shown.second);
    return check_shown_menu_items(items);
}

Result<void> set_page_menu_bar(Application const& app, std::string const& window_label,
                               std::string const& page_label, std::shared_ptr<MenuNode> menu)
{
    auto window = app.window(window_label);
    if (!window)
        return Failure{"window " + window_label + " not found"};
    auto& bars = bars_of(app);
    // A null menu clears the window's bar and drops its record.
    if (!menu) {
        bars.shown.erase(window_label);
        return window->set_menu_bar(std::nullopt, {});
    }
    auto shown = window->set_menu_bar(menu_options_of(*menu), page_menu_handler(app, page_label));
    if (!shown)
        return shown;
    // The bar is recorded only after the native bar accepted it, and forget_menu_bars is tied to
    // the page so the bar is cleared when the page is replaced or its window goes.
    bars.shown[window_label] = {page_label, std::move(menu)};
    forget_with_page(app, page_label, forget_menu_bars);
    return {};
}

PageTray::~PageTray()
{
    // The native tray is removed only while the application state still exists.
    if (auto state = app.lock())
        Application(state).remove_tray(tray_id);
}

} // namespace shell
