/*
 * Lets a page make and drive its own tray icons. create reads and checks the arguments, builds a
 * PageTray record and the icon through the application, then holds the record as a Tray resource
 * of the page; per the existing comment, dropping the record takes the icon down. Later commands
 * find the record by resource id ("rid") and the live icon by its application id. Menu activations
 * reach the page through page_menu_handler, and pointer events reach it as kTrayEvent payloads.
 * create and the set-menu command keep the record's menu equal to what the icon shows.
 */
#include "shell/sets/tray_set.h"

#include "shell/core/arg_readers.h"
#include "shell/core/command_args.h"
#include "shell/core/held_limits.h"
#include "shell/sets/page_menus.h"
#include "shell/sets/page_resources.h"
#include "shell/sets/reply_helpers.h"
#include "shell/sets/set_commands.h"

namespace shell {

namespace {

// The event name under which each icon's pointer events are emitted, carrying event_payload's
// JSON.
constexpr char kTrayEvent[] = "kv/tray-event";

// Each icon is a tray item of its own for the desktop, with its image and its menu's widgets.
constexpr std::size_t kMaxPageTrays = 8;

// Wraps invalid_args_text for the current command and the given key into a Failure.
Failure invalid(CommandMessage const& message, std::string_view key, std::string reason)
{
    return Failure{invalid_args_text(message.command(), key, reason)};
}

// Page icons live in a name space of their own, apart from the program's icons.
std::string tray_id_for(std::string const& page, std::string const& id)
{
    // For example, page "main" and id "clock" give "page:main:clock", so two pages may use the
    // same id.
    return "page:" + page + ":" + id;
}

std::string_view kind_word(TrayEvent::Kind kind)
{
    switch (kind) {
    case TrayEvent::Kind::Click: return "click";
    case TrayEvent::Kind::DoubleClick: return "double-click";
    case TrayEvent::Kind::Enter: return "enter";
    case TrayEvent::Kind::Move: return "move";
    case TrayEvent::Kind::Leave: return "leave";
    }
    // The fallback for a value outside the enum. button_word below falls back to "left" in the
    // same way.
    return "click";
}

std::string_view button_word(MouseButton button)
{
    switch (button) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    case MouseButton::Middle: return "middle";
    }
    return "left";
}

nlohmann::json event_payload(std::string const& page_id, TrayEvent const& e)
{
    // Every kind carries the position and the icon's rectangle. A right-button release, for
    // example, adds "button": "right" and "buttonState": "up".
    nlohmann::json payload{{"id", page_id},
                           {"kind", kind_word(e.kind)},
                           {"position", {{"x", e.x}, {"y", e.y}}},
                           {"rect",
                            {{"x", e.icon_rect.x}, {"y", e.icon_rect.y},
                             {"width", e.icon_rect.width}, {"height", e.icon_rect.height}}}};
    // Only clicks and double clicks name a button, and only a click says whether the button went
    // down or up.
    if (e.kind == TrayEvent::Kind::Click || e.kind == TrayEvent::Kind::DoubleClick)
        payload["button"] = button_word(e.button);
    if (e.kind == TrayEvent::Kind::Click)
        payload["buttonState"] = e.button_down ? "down" : "up";
    return payload;
}

// The image under "icon", or the program's window icon when none is named.
Result<RgbaImage> read_image(CommandMessage const& message, nlohmann::json const& args)
{
    if (has_value(args, "icon")) {
        // The image must be one of the calling page's held Image resources.
        auto image = page_resource<RgbaImage>(message, args, "icon", ResourceKind::Image);
        if (!image)
            return image.failure();
        // An image with a side above kMaxTrayImageSide is refused before any icon is touched.
        if (auto fits = check_picture_side(message.command(), "icon", *image.value(),
                                           kMaxTrayImageSide);
            !fits)
            return fits.failure();
        return *image.value();
    }
    // Without "icon", the program's window icon is used. Without that as well, the call fails.
    if (auto icon = message.app().default_window_icon())
        return RgbaImage::copy_of(*icon);
    return Failure{"a tray icon needs an image"};
}

Result<std::shared_ptr<MenuNode>> read_menu(CommandMessage const& message, nlohmann::json const& args)
{
    // An absent menu gives a null pointer, which means the icon shows no menu.
    if (!has_value(args, "menu"))
        return std::shared_ptr<MenuNode>();
    auto menu = page_menu_node(message, args, "menu");
    if (!menu)
        return menu.failure();
    // A single item is refused; only a node that holds items can serve as a tray menu.
    if (!menu.value()->holds_items())
        return invalid(message, "menu", "a tray icon's menu is a menu or a submenu");
    return menu;
}

std::optional<std::uint64_t> find_page_tray(CommandMessage const& message, std::string const& id)
{
    // Scans the page's tray resources in order, comparing the page's own ids, and gives the
    // resource id of the first match.
    for (auto const& held :
         resources_of(message.app()).held_by(message.caller().window_label, ResourceKind::Tray))
        if (std::static_pointer_cast<PageTray>(held.value)->page_id == id)
            return held.id;
    return std::nullopt;
}

Result<nlohmann::json> create(CommandMessage const& message, nlohmann::json const& args)
{
    auto const& name = message.command();
    auto const& page = message.caller().window_label;
    auto id = read_optional_text_arg(args, name, "id", kMaxPageIdBytes);
    auto tooltip = read_optional_text_arg(args, name, "tooltip", kMaxTooltipBytes);
    auto title = read_optional_text_arg(args, name, "title", kMaxLabelBytes);
    auto on_left = read_optional_bool_arg(args, name, "menuOnLeftClick");
    auto template_mark = read_optional_bool_arg(args, name, "template");
    // All five arguments are read before any is judged. The failure reported is the first in the
    // order id, tooltip, title, menuOnLeftClick, template.
    if (!id || !tooltip || !title || !on_left || !template_mark)
        return !id ? id.failure() : !tooltip ? tooltip.failure() : !title ? title.failure()
               : !on_left ? on_left.failure() : template_mark.failure();
    auto image = read_image(message, args);
    if (!image)
        return image.failure();
    auto menu = read_menu(message, args);
    if (!menu)
        return menu.failure();
    // Counts the items as if the new menu were added to those the page already shows, with nothing
    // replaced.
    if (auto fits = check_shown_menus(message.app(), page, {}, menu.value()); !fits)
        return invalid(message, "menu", fits.error());
    // With kMaxPageTrays (8) icons already held, a ninth is refused.
    if (resources_of(message.app()).held_by(page, ResourceKind::Tray).size() >= kMaxPageTrays)
        return Failure{"too many tray icons: a page may show at most "
                       + std::to_string(kMaxPageTrays)};
    // Also refused when the page's whole table already holds kPageResourceLimit entries. The check
    // comes before the icon is built.
    if (resources_of(message.app()).count(page) >= kPageResourceLimit)
        return Failure{"too many resources held for this page (at most "
                       + std::to_string(kPageResourceLimit) + "); release some first"};

    // Without an id of its own, the icon is named after its resource id, known only later.
    static std::uint64_t unnamed = 0;
    // The counter is shared by all pages and advances even when creation fails later, giving names
    // such as "tray-1", then "tray-2".
    std::string const page_id = id->value_or("tray-" + std::to_string(++unnamed));
    // An id this page already uses is refused. Ids held by other pages do not clash.
    if (find_page_tray(message, page_id))
        return invalid(message, "id", "this page has a tray icon " + page_id + " already");

    auto tray = std::make_shared<PageTray>();
    // A weak pointer, so the record does not own the application state.
    tray->app = message.app().state();
    tray->tray_id = tray_id_for(page, page_id);
    tray->page_id = page_id;
    tray->menu = menu.value();

    TrayIconOptions options;
    options.id = tray->tray_id;
    options.image = std::move(image).value();
    // Each item's id in these options is its resource id, which the page's handler turns back into
    // the node.
    if (tray->menu)
        options.menu = menu_options_of(*tray->menu);
    auto handler = page_menu_handler(message.app(), page);
    // A menu activation goes through the page's handler with the item's id as the tray reported
    // it.
    options.on_menu = [handler](Application&, std::string const& item) { handler(item); };
    // Captures the page's own id, so the page sees the id it chose. The result of emit is ignored.
    options.on_event = [page_id](TrayIcon& icon, TrayEvent const& event) {
        (void)icon.app().emit(kTrayEvent, event_payload(page_id, event));
    };
    auto built = message.app().build_tray(std::move(options));
    if (!built)
        return built.failure();
    // Tooltip, title and left-click behaviour are applied once the icon exists. Their failures are
    // ignored and the icon stays.
    if (*tooltip)
        (void)built->set_tooltip(*tooltip);
    if (*title)
        (void)built->set_title(*title);
    if (*on_left)
        (void)built->set_menu_on_left_click(**on_left);
    // Held only after the icon was built, so a failed build leaves nothing held.
    auto held = hold_for_page(message, ResourceKind::Tray, tray);
    if (!held)
        return held.failure();  // the tray state goes with `tray`, taking the icon down
    // For example, {"rid": 7, "id": "clock"}.
    return nlohmann::json{{"rid", *held}, {"id", page_id}};
}

Result<nlohmann::json> on_tray(CommandMessage const& message, nlohmann::json const& args,
                               Command command)
{
    auto const& name = message.command();
    // The "rid" must name a Tray resource of the calling page.
    auto tray = page_resource<PageTray>(message, args, "rid", ResourceKind::Tray);
    if (!tray)
        return tray.failure();
    // The page may still hold the record after the application's icon has gone; that case fails
    // here.
    auto icon = message.app().tray_by_id(tray.value()->tray_id);
    if (!icon)
        return Failure{"tray icon " + tray.value()->page_id + " no longer exists"};
    // Turns a setter's Result<void> into either a null answer or the setter's failure.
    auto done = [](Result<void> const& result) -> Result<nlohmann::json> {
        if (!result)
            return result.failure();
        return nlohmann::json();
    };
    switch (command) {
    case Command::TraySetImage:
    case Command::TraySetImageAndTemplate: {
        // Checked here because read_image would otherwise fall back to the window icon when "icon"
        // is absent.
        if (!args.is_object() || !args.contains("icon"))
            return invalid(message, "icon", "command " + name + " missing required key icon");
        // For this command, "template" is only checked to read as a bool.
        if (command == Command::TraySetImageAndTemplate)
            if (auto mark = read_optional_bool_arg(args, name, "template"); !mark)
                return mark.failure();
        auto image = read_image(message, args);
        if (!image)
            return image.failure();
        return done(icon->set_image(std::move(image).value()));
    }
    // The mark must read as a bool, but nothing about the icon changes.
    case Command::TraySetTemplate: {
        // Template images are a macOS menu-bar notion; the tray here draws the image as given.
        auto mark = read_bool_arg(args, name, "template");
        if (!mark)
            return mark.failure();
        return nlohmann::json();
    }
    case Command::TraySetMenu: {
        // The key must be present even to take the menu off. A value that read_menu treats as
        // absent gives no menu, which is passed on as nullopt.
        if (!args.is_object() || !args.contains("menu"))
            return invalid(message, "menu", "command " + name + " missing required key menu");
        auto menu = read_menu(message, args);
        if (!menu)
            return menu.failure();
        // Counts the items with this tray's current menu replaced by the new one.
        if (auto fits = check_shown_menus(message.app(), message.caller().window_label,
                                          {tray.value().get(), {}}, menu.value());
            !fits)
            return invalid(message, "menu", fits.error());
        auto shown = icon->set_menu(menu.value() ? std::optional(menu_options_of(*menu.value()))
                                                 : std::nullopt);
        if (!shown)
            return shown.failure();
        // Recorded only after the icon accepted the menu, so the record matches what is shown.
        tray.value()->menu = menu.value();
        return nlohmann::json();
    }
    case Command::TraySetMenuOnLeftClick: {
        auto opens = read_bool_arg(args, name, "opens");
        if (!opens)
            return opens.failure();
        return done(icon->set_menu_on_left_click(*opens));
    }
    // Only checks that an optional "path" reads as a string; nothing is stored.
    case Command::TraySetTempFolder: {
        // The icon's pixels go to the tray directly; no icon files are written anywhere.
        if (auto folder = read_optional_string_arg(args, name, "path"); !folder)
            return folder.failure();
        return nlohmann::json();
    }
    case Command::TraySetTitle:
    case Command::TraySetTooltip: {
        bool const title = command == Command::TraySetTitle;
        auto const key = title ? "title" : "tooltip";
        // The key must be present. Its text is capped at kMaxLabelBytes for a title and at
        // kMaxTooltipBytes for a tooltip.
        if (!args.is_object() || !args.contains(key))
            return invalid(message, key, "command " + name + " missing required key " + key);
        auto text = read_optional_text_arg(args, name, key, title ? kMaxLabelBytes : kMaxTooltipBytes);
        if (!text)
            return text.failure();
        return done(title ? icon->set_title(*text) : icon->set_tooltip(*text));
    }
    case Command::TraySetVisible: {
        auto visible = read_bool_arg(args, name, "visible");
        if (!visible)
            return visible.failure();
        return done(icon->set_visible(*visible));
    }
    default: break;
    }
    return Failure{not_supported_text(name)};
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Tray);
    if (!command)
        return false;
    auto const* args = args_or_reply(message);
    if (!args)
        return true;
    Result<nlohmann::json> answer = nlohmann::json();
    switch (*command) {
    case Command::TrayCreate: answer = create(message, *args); break;
    case Command::TrayFindById:
    // Both commands look up by the page's own id, not by resource id.
    case Command::TrayRemoveById: {
        auto id = read_string_arg(*args, message.command(), "id");
        if (!id) {
            answer = id.failure();
            break;
        }
        auto found = find_page_tray(message, *id);
        if (*command == Command::TrayFindById) {
            // Answers with the resource id if found, or null otherwise.
            answer = found ? nlohmann::json(*found) : nlohmann::json();
        } else {
            // Released here: the icon leaves the tray with its resource.
            if (found)
                (void)resources_of(message.app()).release(*found, message.caller().window_label);
            // Answers whether this page had an icon with that id. The result of the release is
            // ignored.
            answer = nlohmann::json(found.has_value());
        }
        break;
    }
    default: answer = on_tray(message, *args, *command); break;
    }
    reply_result(message, answer);
    return true;
}

} // namespace

CommandSet tray_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::Tray).name), handle};
}

} // namespace shell
