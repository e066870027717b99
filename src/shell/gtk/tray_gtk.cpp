#include "shell/core/tray_clicks.h"
#include "shell/gtk/menu_widgets_gtk.h"
#include "shell/gtk/tray_backend_gtk.h"

#include <gtk/gtk.h>

#include <chrono>
#include <utility>

// GtkStatusIcon is the XEmbed tray that desktops without an indicator host still use; it is
// deprecated in GTK 3 but has no replacement within GTK itself.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace shell::gtk {

namespace {

struct XembedTray final : TrayBackend {
    GtkStatusIcon* icon = nullptr;  // owned
    GtkWidget* menu = nullptr;      // owned (sunk)
    TrayBackendEvents events;
    TrayClickInterpreter clicks{std::chrono::milliseconds(400)};
    guint menu_timer = 0;
    guint last_button = 0;
    bool menu_on_left = true;

    ~XembedTray() override
    {
        if (menu_timer)
            g_source_remove(menu_timer);
        if (menu) {
            gtk_widget_destroy(menu);
            g_object_unref(menu);
        }
        if (icon) {
            g_signal_handlers_disconnect_by_data(icon, this);
            g_object_unref(icon);
        }
    }

    Result<void> set_image(RgbaImage const& image) override;
    bool shown() const override { return icon && gtk_status_icon_is_embedded(icon); }
    // Only what changed: a fresh icon stays exactly as made (setting all of its properties
    // again at once, before the tray had embedded it, was seen to keep it out of the tray).
    void present(TrayPresentation const& p) override
    {
        if (p.tooltip != applied.tooltip)
            gtk_status_icon_set_tooltip_text(icon, p.tooltip ? p.tooltip->c_str() : nullptr);
        if (p.title != applied.title)
            gtk_status_icon_set_title(icon, p.title ? p.title->c_str() : "");
        if (p.visible != applied.visible)
            gtk_status_icon_set_visible(icon, p.visible);
        menu_on_left = p.menu_on_left_click;
        applied = p;
    }
    TrayPresentation applied;
};

using TrayState = XembedTray;

Result<GdkPixbuf*> pixbuf_of(RgbaImage const& image)
{
    if (image.width == 0 || image.height == 0 || image.width > G_MAXINT / 4
        || image.height > G_MAXINT)
        return Failure{"the tray image has no pixels"};
    auto const needed = std::size_t(image.width) * image.height * 4;
    if (image.pixels.size() < needed)
        return Failure{"the tray image holds fewer bytes than its size needs"};
    g_autoptr(GBytes) bytes = g_bytes_new(image.pixels.data(), needed);
    return gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(image.width),
                                     int(image.height), int(image.width * 4));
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
    gtk_menu_popup(GTK_MENU(state.menu), nullptr, nullptr, gtk_status_icon_position_menu,
                   state.icon, state.last_button, gtk_get_current_event_time());
}

gboolean on_menu_due(gpointer data)
{
    auto& state = *static_cast<TrayState*>(data);
    state.menu_timer = 0;
    if (state.clicks.take_due_menu(TrayClickInterpreter::Clock::now()))
        pop_up_menu(state);
    return G_SOURCE_REMOVE;
}

void schedule_menu(TrayState& state)
{
    if (state.menu_timer)
        g_source_remove(std::exchange(state.menu_timer, 0));
    auto due = state.clicks.menu_due();
    if (!due)
        return;
    auto const wait = std::chrono::ceil<std::chrono::milliseconds>(
        *due - TrayClickInterpreter::Clock::now());
    state.menu_timer =
        g_timeout_add(guint(std::max<long long>(0, wait.count())), on_menu_due, &state);
}

gboolean on_button(GtkStatusIcon* icon, GdkEventButton* event, gpointer data)
{
    auto& state = *static_cast<TrayState*>(data);
    auto button = button_of(event->button);
    if (!button)
        return TRUE;
    TrayClickInterpreter::Input input;
    switch (event->type) {
    case GDK_BUTTON_PRESS: input = TrayClickInterpreter::Input::Press; break;
    case GDK_2BUTTON_PRESS: input = TrayClickInterpreter::Input::DoublePress; break;
    case GDK_BUTTON_RELEASE: input = TrayClickInterpreter::Input::Release; break;
    default: return TRUE;  // a triple press adds nothing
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
    // Handled here: GTK's own reaction (activate, popup-menu) would open the menu at once.
    return TRUE;
}

Result<GtkWidget*> build_menu(MenuOptions const& options, TrayState& state)
{
    GtkWidget* menu = gtk_menu_new();
    g_object_ref_sink(menu);
    auto* raw = &state;  // the menu goes with the state
    auto filled = fill_menu_shell(GTK_MENU_SHELL(menu), options, [raw](std::string const& id) {
        if (raw->events.on_menu)
            raw->events.on_menu(id);
    });
    if (!filled) {
        gtk_widget_destroy(menu);
        g_object_unref(menu);
        return Failure{"tray menu: " + filled.error()};
    }
    return menu;
}

Result<void> XembedTray::set_image(RgbaImage const& image)
{
    auto pixbuf = pixbuf_of(image);
    if (!pixbuf)
        return pixbuf.failure();
    g_autoptr(GdkPixbuf) owned = pixbuf.value();
    gtk_status_icon_set_from_pixbuf(icon, owned);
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
    g_autoptr(GdkPixbuf) image = pixbuf.value();

    auto state = std::make_unique<XembedTray>();
    state->events = std::move(events);
    state->clicks = TrayClickInterpreter(double_click_time());
    if (menu) {
        auto built = build_menu(*menu, *state);
        if (!built)
            return built.failure();
        state->menu = built.value();
    }
    state->icon = gtk_status_icon_new_from_pixbuf(image);
    g_signal_connect(state->icon, "button-press-event", G_CALLBACK(on_button), state.get());
    g_signal_connect(state->icon, "button-release-event", G_CALLBACK(on_button), state.get());
    gtk_status_icon_set_visible(state->icon, TRUE);
    return std::unique_ptr<TrayBackend>(std::move(state));
}

} // namespace shell::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
