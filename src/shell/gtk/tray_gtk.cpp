#include "shell/core/tray_clicks.h"
#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"
#include "shell/glib/signal_handler.h"
#include "shell/glib/source_id.h"
#include "shell/gtk/menu_widgets_gtk.h"
#include "shell/gtk/tray_backend_gtk.h"

#include <gtk/gtk.h>

#include <chrono>
#include <utility>
#include <vector>

// GtkStatusIcon is the XEmbed tray that desktops without an indicator host still use; it is
// deprecated in GTK 3 but has no replacement within GTK itself.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace shell::gtk {

namespace {

struct XembedTray final : TrayBackend {
    glib::GObjectPtr<GtkStatusIcon> icon;
    glib::GObjectPtr<GtkWidget> menu;  // sunk; its items report to this tray
    TrayBackendEvents events;
    TrayClickInterpreter clicks{std::chrono::milliseconds(400)};
    glib::SourceId menu_timer;
    guint last_button = 0;
    bool menu_on_left = true;
    // After the icon: disconnected before the icon can go.
    std::vector<glib::SignalHandler> icon_signals;

    ~XembedTray() override
    {
        // The menu's items must not report to a tray that is going.
        if (menu)
            gtk_widget_destroy(menu.get());
    }

    Result<void> set_image(RgbaImage const& image) override;
    bool shown() const override { return icon && gtk_status_icon_is_embedded(icon.get()); }
    // Only what changed: a fresh icon stays exactly as made (setting all of its properties
    // again at once, before the tray had embedded it, was seen to keep it out of the tray).
    void present(TrayPresentation const& p) override
    {
        if (p.tooltip != applied.tooltip)
            gtk_status_icon_set_tooltip_text(icon.get(), p.tooltip ? p.tooltip->c_str() : nullptr);
        if (p.title != applied.title)
            gtk_status_icon_set_title(icon.get(), p.title ? p.title->c_str() : "");
        if (p.visible != applied.visible)
            gtk_status_icon_set_visible(icon.get(), p.visible);
        menu_on_left = p.menu_on_left_click;
        applied = p;
    }
    TrayPresentation applied;
};

using TrayState = XembedTray;

Result<glib::GObjectPtr<GdkPixbuf>> pixbuf_of(RgbaImage const& image)
{
    if (image.width == 0 || image.height == 0 || image.width > G_MAXINT / 4
        || image.height > G_MAXINT)
        return Failure{"the tray image has no pixels"};
    auto const needed = std::size_t(image.width) * image.height * 4;
    if (image.pixels.size() < needed)
        return Failure{"the tray image holds fewer bytes than its size needs"};
    g_autoptr(GBytes) bytes = g_bytes_new(image.pixels.data(), needed);
    return glib::GObjectPtr<GdkPixbuf>(gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(image.width), int(image.height),
        int(image.width * 4)));
}

std::chrono::milliseconds double_click_time()
{
    int ms = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &ms, nullptr);
    return std::chrono::milliseconds(ms > 0 ? ms : 400);
}

std::optional<MouseButton> button_of(guint button)
{
    switch (button) {
    case 1: return MouseButton::Left;
    case 2: return MouseButton::Middle;
    case 3: return MouseButton::Right;
    default: return std::nullopt;
    }
}

void deliver(TrayState& state, TrayEvent const& event)
{
    if (state.events.on_event)
        state.events.on_event(event);
}

void pop_up_menu(TrayState& state)
{
    if (!state.menu || (state.last_button == 1 && !state.menu_on_left))
        return;
    gtk_menu_popup(GTK_MENU(state.menu.get()), nullptr, nullptr, gtk_status_icon_position_menu,
                   state.icon.get(), state.last_button, gtk_get_current_event_time());
}

gboolean on_menu_due(gpointer data)
{
    auto& state = *static_cast<TrayState*>(data);
    state.menu_timer.forget();
    glib::guarded("the tray menu's timer", [&] {
        if (state.clicks.take_due_menu(TrayClickInterpreter::Clock::now()))
            pop_up_menu(state);
    });
    return G_SOURCE_REMOVE;
}

void schedule_menu(TrayState& state)
{
    state.menu_timer.reset();
    auto due = state.clicks.menu_due();
    if (!due)
        return;
    auto const wait = std::chrono::ceil<std::chrono::milliseconds>(
        *due - TrayClickInterpreter::Clock::now());
    // Below the events' priority: when the program was held up past the due time, a second
    // press already waiting in the queue still cancels the menu before the timer opens it.
    state.menu_timer = glib::SourceId(g_timeout_add_full(
        G_PRIORITY_LOW, guint(std::max<long long>(0, wait.count())), on_menu_due, &state, nullptr));
}

void button_event(GtkStatusIcon* icon, GdkEventButton* event, TrayState& state)
{
    auto button = button_of(event->button);
    if (!button)
        return;
    TrayClickInterpreter::Input input;
    switch (event->type) {
    case GDK_BUTTON_PRESS: input = TrayClickInterpreter::Input::Press; break;
    case GDK_2BUTTON_PRESS: input = TrayClickInterpreter::Input::DoublePress; break;
    case GDK_BUTTON_RELEASE: input = TrayClickInterpreter::Input::Release; break;
    default: return;  // a triple press adds nothing
    }
    GdkScreen* screen = nullptr;
    GdkRectangle area{};
    gtk_status_icon_get_geometry(icon, &screen, &area, nullptr);
    TrayEvent::Rect const rect{double(area.x), double(area.y), double(area.width),
                               double(area.height)};
    state.last_button = event->button;
    auto outcome = state.clicks.feed(input, *button, event->x_root, event->y_root, rect,
                                     TrayClickInterpreter::Clock::now());
    schedule_menu(state);
    for (auto const& reported : outcome.events)
        deliver(state, reported);
}

gboolean on_button(GtkStatusIcon* icon, GdkEventButton* event, gpointer data)
{
    glib::guarded("the tray icon's click",
                  [&] { button_event(icon, event, *static_cast<TrayState*>(data)); });
    // Handled here: GTK's own reaction (activate, popup-menu) would open the menu at once.
    return TRUE;
}

Result<glib::GObjectPtr<GtkWidget>> build_menu(MenuOptions const& options, TrayState& state)
{
    auto menu = glib::sink_object(gtk_menu_new());
    auto* raw = &state;  // the menu goes with the state
    auto filled = fill_menu_shell(GTK_MENU_SHELL(menu.get()), options, [raw](std::string const& id) {
        if (raw->events.on_menu)
            raw->events.on_menu(id);
    });
    if (!filled) {
        gtk_widget_destroy(menu.get());
        return Failure{"tray menu: " + filled.error()};
    }
    return menu;
}

Result<void> XembedTray::set_image(RgbaImage const& image)
{
    auto pixbuf = pixbuf_of(image);
    if (!pixbuf)
        return pixbuf.failure();
    gtk_status_icon_set_from_pixbuf(icon.get(), pixbuf->get());
    return {};
}

} // namespace

Result<std::unique_ptr<TrayBackend>> make_xembed_tray(RgbaImage const& image_in,
                                                      std::optional<MenuOptions> const& menu,
                                                      TrayBackendEvents events)
{
    auto pixbuf = pixbuf_of(image_in);
    if (!pixbuf)
        return pixbuf.failure();
    auto image = std::move(pixbuf).value();

    auto state = std::make_unique<XembedTray>();
    state->events = std::move(events);
    state->clicks = TrayClickInterpreter(double_click_time());
    if (menu) {
        auto built = build_menu(*menu, *state);
        if (!built)
            return built.failure();
        state->menu = std::move(built).value();
    }
    state->icon.reset(gtk_status_icon_new_from_pixbuf(image.get()));
    for (char const* signal : {"button-press-event", "button-release-event"})
        state->icon_signals.push_back(
            glib::connect_signal(state->icon.get(), signal, G_CALLBACK(on_button), state.get()));
    gtk_status_icon_set_visible(state->icon.get(), TRUE);
    return std::unique_ptr<TrayBackend>(std::move(state));
}

} // namespace shell::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
