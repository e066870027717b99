#include "shell/core/tray_clicks.h"
#include "shell/gtk/application_gtk.h"
#include "shell/tray_presence.h"

#include <gtk/gtk.h>

#include <chrono>
#include <utility>

// GtkStatusIcon is the XEmbed tray that desktops without an indicator host still use; it is
// deprecated in GTK 3 but has no replacement within GTK itself.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace shell {

struct TrayState {
    std::string id;
    std::weak_ptr<ApplicationState> app;
    GtkStatusIcon* icon = nullptr;  // owned
    GtkWidget* menu = nullptr;      // owned (sunk)
    TrayMenuHandler on_menu;
    TrayIconHandler on_event;
    TrayClickInterpreter clicks{std::chrono::milliseconds(400)};
    guint menu_timer = 0;
    guint last_button = 0;

    ~TrayState()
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
};

namespace {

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
    if (!state.on_event)
        return;
    auto self = state.app.lock();
    if (!self)
        return;
    auto found = self->trays.find(state.id);
    if (found == self->trays.end())
        return;
    TrayIcon icon(found->second);
    try {
        state.on_event(icon, event);
    } catch (...) {
        g_warning("the tray icon handler failed");
    }
}

void pop_up_menu(TrayState& state)
{
    if (!state.menu)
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

void on_item_activate(GtkMenuItem* item, gpointer data)
{
    auto& state = *static_cast<TrayState*>(data);
    auto const* id = static_cast<char const*>(g_object_get_data(G_OBJECT(item), "kelvo-item-id"));
    auto self = state.app.lock();
    if (!self || !id || !state.on_menu)
        return;
    Application app(self);
    try {
        state.on_menu(app, id);
    } catch (...) {
        g_warning("the tray menu handler failed");
    }
}

Result<GtkWidget*> build_menu(MenuOptions const& options, TrayState& state)
{
    GtkWidget* menu = gtk_menu_new();
    g_object_ref_sink(menu);
    for (auto const& entry : options.items) {
        if (entry.id.empty()) {
            gtk_widget_destroy(menu);
            g_object_unref(menu);
            return Failure{"a tray menu item needs an id"};
        }
        GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
        gtk_widget_set_sensitive(item, entry.enabled);
        g_object_set_data_full(G_OBJECT(item), "kelvo-item-id", g_strdup(entry.id.c_str()),
                               g_free);
        g_signal_connect(item, "activate", G_CALLBACK(on_item_activate), &state);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
        gtk_widget_show(item);
    }
    return menu;
}

} // namespace

Result<TrayIcon> Application::build_tray(TrayIconOptions options) const
{
    if (options.id.empty())
        return Failure{"a tray icon needs an id"};
    if (m_state->trays.contains(options.id))
        return Failure{"a tray icon " + options.id + " exists already"};
    auto pixbuf = pixbuf_of(options.image);
    if (!pixbuf)
        return pixbuf.failure();
    g_autoptr(GdkPixbuf) image = pixbuf.value();

    auto state = std::make_shared<TrayState>();
    state->id = options.id;
    state->app = m_state;
    state->on_menu = std::move(options.on_menu);
    state->on_event = std::move(options.on_event);
    state->clicks = TrayClickInterpreter(double_click_time());
    if (options.menu) {
        auto menu = build_menu(*options.menu, *state);
        if (!menu)
            return menu.failure();
        state->menu = menu.value();
    }
    state->icon = gtk_status_icon_new_from_pixbuf(image);
    g_signal_connect(state->icon, "button-press-event", G_CALLBACK(on_button), state.get());
    g_signal_connect(state->icon, "button-release-event", G_CALLBACK(on_button), state.get());
    gtk_status_icon_set_visible(state->icon, TRUE);
    m_state->trays.emplace(state->id, state);
    return TrayIcon(state);
}

std::optional<TrayIcon> Application::tray_by_id(std::string_view id) const
{
    auto found = m_state->trays.find(id);
    if (found == m_state->trays.end())
        return std::nullopt;
    return TrayIcon(found->second);
}

std::string TrayIcon::id() const
{
    return m_state->id;
}

Result<void> TrayIcon::set_image(RgbaImage image) const
{
    auto pixbuf = pixbuf_of(image);
    if (!pixbuf)
        return pixbuf.failure();
    g_autoptr(GdkPixbuf) owned = pixbuf.value();
    if (!m_state->icon)
        return Failure{"tray icon " + m_state->id + " no longer exists"};
    gtk_status_icon_set_from_pixbuf(m_state->icon, owned);
    return {};
}

Application TrayIcon::app() const
{
    return Application(m_state->app.lock());
}

bool tray_is_shown(TrayIcon const& icon)
{
    return icon.state()->icon && gtk_status_icon_is_embedded(icon.state()->icon);
}

} // namespace shell

G_GNUC_END_IGNORE_DEPRECATIONS
