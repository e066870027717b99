#include "shell/core/tray_host_watch.h"
#include "shell/core/tray_pixmap.h"
#include "shell/gtk/application_gtk.h"
#include "shell/glib/bus_name_watch.h"
#include "shell/glib/bus_signal_subscription.h"
#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"
#include "shell/glib/source_id.h"
#include "shell/gtk/tray_backend_gtk.h"
#include "shell/gtk/tray_sni_names.h"
#include "shell/tray_presence.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <utility>

// Each tray icon lives in the desktop's status notifier host when a watcher with a registered
// host is on the session bus, and in the XEmbed tray otherwise. The icon's state keeps what
// both need (image, menu, handlers) and owns exactly one backend; when the watcher or its host
// comes or goes, the backend is replaced by the other kind. The rules of the choice are
// TrayHostWatch's; this file only carries the news to it and follows its answer.

namespace shell {

struct TrayState {
    std::string id;
    std::string item_id;  // what the status notifier host remembers the icon by
    std::weak_ptr<ApplicationState> app;
    RgbaImage image;
    std::optional<MenuOptions> menu;
    gtk::TrayPresentation presentation;
    TrayMenuHandler on_menu;
    TrayIconHandler on_event;

    glib::GObjectPtr<GDBusConnection> bus;  // none without a session bus: XEmbed only
    TrayHostWatch hosts;
    std::unique_ptr<gtk::TrayBackend> backend;
    TrayKind kind = TrayKind::Xembed;
    glib::GObjectPtr<GCancellable> asking;  // the pending question to the watcher
    glib::SourceId refusal;                 // a refusal waiting to be acted on
    glib::SourceId first_choice;            // held until the first choice of a tray is made
    glib::BusSignalSubscription host_registered;
    glib::BusSignalSubscription host_unregistered;
    glib::BusNameWatch watcher_watch;

    ~TrayState()
    {
        if (asking)
            g_cancellable_cancel(asking.get());
    }
};

namespace {

void deliver_event(TrayState& state, TrayEvent const& event)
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
    glib::guarded("the tray icon handler", [&] { state.on_event(icon, event); });
}

void deliver_menu(TrayState& state, std::string const& item_id)
{
    auto self = state.app.lock();
    if (!self || !state.on_menu)
        return;
    Application app(self);
    glib::guarded("the tray menu handler", [&] { state.on_menu(app, item_id); });
}

void follow_hosts(TrayState& state, bool renew);

gtk::TrayBackendEvents events_for(TrayState& state)
{
    auto* raw = &state;  // the backend never outlives the state that owns it
    return {
        [raw](TrayEvent const& event) { deliver_event(*raw, event); },
        [raw](std::string const& item_id) { deliver_menu(*raw, item_id); },
        [raw] {
            // Reported from inside the backend's own callbacks: it is replaced from the main
            // loop, not under its feet.
            if (raw->refusal)
                return;
            raw->refusal = glib::SourceId(g_idle_add(
                [](gpointer data) -> gboolean {
                    auto& state = *static_cast<TrayState*>(data);
                    state.refusal.forget();
                    glib::guarded("leaving a refusing tray host", [&] {
                        state.hosts.item_refused();
                        follow_hosts(state, false);
                    });
                    return G_SOURCE_REMOVE;
                },
                raw));
        },
    };
}

// Where no tray can exist (a Wayland session without a status notifier host): the icon waits,
// unseen, for a host to appear.
struct NoTray final : gtk::TrayBackend {
    Result<void> set_image(RgbaImage const&) override { return {}; }
    bool shown() const override { return false; }
    void present(gtk::TrayPresentation const&) override {}
};

bool xembed_possible()
{
#ifdef GDK_WINDOWING_X11
    return GDK_IS_X11_DISPLAY(gdk_display_get_default());
#else
    return false;
#endif
}

Result<std::unique_ptr<gtk::TrayBackend>> make_backend(TrayState& state, TrayKind kind)
{
    if (kind == TrayKind::StatusNotifier)
        return gtk::make_status_notifier_tray(state.bus.get(),
                                              {state.item_id, state.image, state.menu},
                                              events_for(state));
    // The XEmbed tray is an X11 protocol; elsewhere GtkStatusIcon only complains.
    if (!xembed_possible())
        return std::unique_ptr<gtk::TrayBackend>(std::make_unique<NoTray>());
    return gtk::make_xembed_tray(state.image, state.menu, events_for(state));
}

// Moves the icon to the tray the news asks for. One backend at a time: the old one goes
// before the new one comes, so no host ever shows the icon twice. `renew` makes a new
// backend of the same kind (the menu changed: both backends build it once, when made).
void follow_hosts(TrayState& state, bool renew = false)
{
    // Until the watcher has said whether a host is there, the icon waits unseen, so that it
    // does not appear in the XEmbed tray only to leave it a moment later.
    if (state.first_choice) {
        if (!state.backend)
            state.backend = std::make_unique<NoTray>();
        return;
    }
    auto const wanted = state.hosts.wanted();
    if (state.backend && state.kind == wanted && !renew)
        return;
    state.backend.reset();
    auto made = make_backend(state, wanted);
    if (!made && wanted == TrayKind::StatusNotifier) {
        g_message("the tray icon stays in the XEmbed tray: %s", made.error().c_str());
        state.hosts.item_refused();
        made = make_backend(state, TrayKind::Xembed);
    }
    if (!made) {
        g_warning("the tray icon cannot be shown: %s", made.error().c_str());
        return;
    }
    state.backend = std::move(made.value());
    state.kind = state.hosts.wanted();
    state.backend->present(state.presentation);
}

// What the watcher said (or its silence) settles the first choice; later news moves the icon.
void decided(TrayState& state)
{
    bool const first = static_cast<bool>(state.first_choice);
    state.first_choice.reset();
    follow_hosts(state, first);
}

struct HostQuestion {
    TrayState* state;
    std::string owner;
};

void take_host_answer(GObject* source, GAsyncResult* result, HostQuestion const& question)
{
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return;  // asked again, or the icon is gone
    auto& state = *question.state;
    state.asking.reset();
    gboolean registered = FALSE;
    if (reply) {
        g_autoptr(GVariant) value = nullptr;
        g_variant_get(reply, "(v)", &value);
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
            registered = g_variant_get_boolean(value);
    }
    state.hosts.host_answer(question.owner, registered);
    decided(state);
}

void on_host_answer(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<HostQuestion> question(static_cast<HostQuestion*>(data));
    glib::guarded("the tray host's answer", [&] { take_host_answer(source, result, *question); });
}

void ask_watcher(TrayState& state, TrayHostWatch::Ask ask)
{
    if (ask != TrayHostWatch::Ask::Host)
        return;
    if (state.asking)
        g_cancellable_cancel(state.asking.get());
    state.asking.reset(g_cancellable_new());
    // Asked of the owner itself, so that the answer belongs to the watcher it was asked of.
    auto* question = new HostQuestion{&state, state.hosts.watcher()};
    g_dbus_connection_call(state.bus.get(), question->owner.c_str(), gtk::kWatcherPath,
                           "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", gtk::kWatcherInterface,
                                         "IsStatusNotifierHostRegistered"),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                           gtk::kWatcherTimeoutMs, state.asking.get(), on_host_answer, question);
}

void on_watcher_appeared(GDBusConnection*, char const*, char const* owner, gpointer data)
{
    auto& state = *static_cast<TrayState*>(data);
    glib::guarded("the tray watcher's arrival", [&] {
        ask_watcher(state, state.hosts.watcher_appeared(owner));
        follow_hosts(state);
    });
}

void on_watcher_vanished(GDBusConnection*, char const*, gpointer data)
{
    auto& state = *static_cast<TrayState*>(data);
    glib::guarded("the tray watcher's leaving", [&] {
        if (state.asking)
            g_cancellable_cancel(std::exchange(state.asking, nullptr).get());
        state.hosts.watcher_gone();
        decided(state);
    });
}

void on_watcher_signal(GDBusConnection*, char const* sender, char const*, char const*,
                       char const* signal, GVariant*, gpointer data)
{
    auto& state = *static_cast<TrayState*>(data);
    glib::guarded("the tray watcher's signal", [&] {
        // Only the watcher's own word counts, not a look-alike signal from another peer.
        if (!sender || state.hosts.watcher() != sender)
            return;
        if (std::string_view(signal) == "StatusNotifierHostRegistered") {
            state.hosts.host_registered();
            return decided(state);
        }
        ask_watcher(state, state.hosts.host_unregistered());
        follow_hosts(state);
    });
}

// Nothing here waits for the bus: the application's own connection is taken, and the
// watcher's owner and its answer come back on the main loop. A watcher that never answers
// leaves the icon unseen for at most the question's time-out, then in the XEmbed tray.
void watch_hosts(TrayState& state, ApplicationState const& app)
{
    auto* bus = g_application_get_dbus_connection(G_APPLICATION(app.gtk_app.get()));
    if (!bus) {
        g_message("no session bus, the tray icon uses the XEmbed tray");
        return;
    }
    state.bus.reset(G_DBUS_CONNECTION(g_object_ref(bus)));
    state.first_choice = glib::SourceId(g_timeout_add(
        gtk::kWatcherTimeoutMs + 500,
        [](gpointer data) -> gboolean {
            glib::guarded("choosing the tray", [&] {
                auto& waiting = *static_cast<TrayState*>(data);
                waiting.first_choice.forget();
                follow_hosts(waiting, true);
            });
            return G_SOURCE_REMOVE;
        },
        &state));
    for (auto* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        auto& subscription = std::string_view(signal) == "StatusNotifierHostRegistered"
                                 ? state.host_registered
                                 : state.host_unregistered;
        subscription = glib::subscribe_bus_signal(state.bus.get(), gtk::kWatcherInterface,
                                                  gtk::kWatcherPath, on_watcher_signal, &state,
                                                  signal);
    }
    // Reports the watcher's owner, or that there is none, soon after.
    state.watcher_watch = glib::BusNameWatch(g_bus_watch_name_on_connection(
        state.bus.get(), gtk::kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, on_watcher_appeared,
        on_watcher_vanished, &state, nullptr));
}

} // namespace

Result<TrayIcon> Application::build_tray(TrayIconOptions options) const
{
    if (auto fits = check_new_tray(*m_state, options); !fits)
        return fits.failure();
    if (auto checked = argb32_network_order(options.image.view()); !checked)
        return checked.failure();

    auto state = std::make_shared<TrayState>();
    state->id = options.id;
    state->item_id = m_state->context.config.identity.identifier;
    if (options.id != "main")
        state->item_id += "-" + options.id;
    state->app = m_state;
    state->image = std::move(options.image);
    state->menu = std::move(options.menu);
    state->on_menu = std::move(options.on_menu);
    state->on_event = std::move(options.on_event);
    watch_hosts(*state, *m_state);
    follow_hosts(*state);
    if (!state->backend)
        return Failure{"tray icon " + state->id + " cannot be shown"};
    m_state->trays.emplace(state->id, state);
    return TrayIcon(state);
}

std::string TrayIcon::id() const
{
    return m_state->id;
}

Result<void> TrayIcon::set_image(RgbaImage image) const
{
    if (auto checked = argb32_network_order(image.view()); !checked)
        return checked.failure();
    if (!m_state->backend)
        return Failure{"tray icon " + m_state->id + " is not shown"};
    m_state->image = std::move(image);
    return m_state->backend->set_image(m_state->image);
}

Result<void> TrayIcon::set_menu(std::optional<MenuOptions> menu) const
{
    if (menu)
        for (auto const& item : menu->items)
            if (item.id.empty())
                return Failure{"a tray menu item needs an id"};
    m_state->menu = std::move(menu);
    follow_hosts(*m_state, true);
    if (!m_state->backend)
        return Failure{"tray icon " + m_state->id + " cannot be shown"};
    return {};
}

namespace {
Result<void> present(TrayState& state)
{
    if (!state.backend)
        return Failure{"tray icon " + state.id + " is not shown"};
    state.backend->present(state.presentation);
    return {};
}
} // namespace

Result<void> TrayIcon::set_tooltip(std::optional<std::string> text) const
{
    m_state->presentation.tooltip = std::move(text);
    return present(*m_state);
}

Result<void> TrayIcon::set_title(std::optional<std::string> text) const
{
    m_state->presentation.title = std::move(text);
    return present(*m_state);
}

Result<void> TrayIcon::set_visible(bool visible) const
{
    m_state->presentation.visible = visible;
    return present(*m_state);
}

Result<void> TrayIcon::set_menu_on_left_click(bool opens) const
{
    m_state->presentation.menu_on_left_click = opens;
    return present(*m_state);
}

bool Application::remove_tray(std::string_view id) const
{
    auto found = m_state->trays.find(id);
    if (found == m_state->trays.end())
        return false;
    auto state = found->second;
    m_state->trays.erase(found);
    // Out of every tray now, even while a handle still refers to the state.
    state->backend.reset();
    return true;
}

Application TrayIcon::app() const
{
    return Application(m_state->app.lock());
}

bool tray_is_shown(TrayIcon const& icon)
{
    auto const& state = icon.state();
    return state->backend && state->backend->shown();
}

} // namespace shell
