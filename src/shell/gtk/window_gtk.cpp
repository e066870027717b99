/*
 * Creates a window with its web view and turns the native window's GTK signals into WindowEvents
 * for the handlers registered through on_event. create_window builds a shared WindowState, applies
 * settings and icon, builds the web view around a fresh content manager, attaches the page
 * restrictions and the bridge, registers the window in the application's list under its label, and
 * only then starts the load. The signal handlers get the raw WindowState pointer; on_destroy
 * disconnects them, clears the native pointers and erases the list entry, after which the methods
 * here report the window as gone or return an empty value.
 */
#include "shell/gtk/window_gtk.h"

#include "shell/core/page_origin.h"
#include "shell/glib/guarded.h"
#include "shell/gtk/application_gtk.h"
#include "shell/gtk/acceleration_gtk.h"
#include "shell/gtk/page_background_gtk.h"
#include "shell/gtk/test_hooks.h"
#include "shell/gtk/web_view_extensions.h"

#include <glib.h>

namespace shell {

namespace {

Failure gone(WindowState const& state)
{
    return Failure{"window " + state.label + " no longer exists"};
}

// Handlers run behind a GTK signal: nothing may escape them.
void dispatch(WindowState& state, WindowEvent& event)
{
    // Iterating a copy means a handler attached during dispatch runs only from the next event on,
    // and the loop is not disturbed by the vector growing.
    auto handlers = state.handlers;  // a handler may attach another
    for (auto& handler : handlers)
        glib::guarded("a window event handler", [&] { handler(event); });
}

void dispatch(WindowState& state, WindowEvent::Kind kind)
{
    WindowEvent event(kind);
    dispatch(state, event);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data)
{
    // Should dispatch fail, FALSE lets GTK go on and close the window.
    return glib::guarded("a window's close request", gboolean(FALSE), [&]() -> gboolean {
        WindowEvent event(WindowEvent::Kind::CloseRequested);
        dispatch(*static_cast<WindowState*>(data), event);
        // TRUE from delete-event stops GTK's default destroy, so a handler that prevented the
        // close keeps the window open.
        return event.close_prevented();
    });
}

void on_active_changed(GObject*, GParamSpec*, gpointer data)
{
    glib::guarded("a window's focus", [&] {
        auto& state = *static_cast<WindowState*>(data);
        // Focus may change while the window is being torn down; with no window there is nothing to
        // read.
        if (!state.window)
            return;
        bool active = gtk_window_is_active(state.window);
        if (active)
            gtk_window_set_urgency_hint(state.window, FALSE);  // the request has been answered
        dispatch(state, active ? WindowEvent::Kind::FocusGained : WindowEvent::Kind::FocusLost);
    });
}

gboolean on_configure(GtkWidget*, GdkEventConfigure* configure, gpointer data)
{
    glib::guarded("a window's new size or place", [&] {
        auto& state = *static_cast<WindowState*>(data);
        // configure-event comes for moves and resizes alike; comparing with the last values splits
        // it into separate events, Resized before Moved when both change.
        if (configure->width != state.last_width || configure->height != state.last_height) {
            state.last_width = configure->width;
            state.last_height = configure->height;
            dispatch(state, WindowEvent::Kind::Resized);
        }
        if (configure->x != state.last_x || configure->y != state.last_y) {
            state.last_x = configure->x;
            state.last_y = configure->y;
            dispatch(state, WindowEvent::Kind::Moved);
        }
    });
    // FALSE lets GTK's own configure handling run as well.
    return FALSE;
}

void on_destroy(GtkWidget* widget, gpointer data)
{
    // The state may go with the window list's entry below; no later signal may reach it.
    g_signal_handlers_disconnect_by_data(widget, data);
    glib::guarded("a window's end", [&] {
        auto& state = *static_cast<WindowState*>(data);
        gtk::forget_developer_tools(state);
        // The pointers are cleared before dispatching, so handlers that query the window during
        // Destroyed get "no longer exists" rather than a dying widget.
        state.window = nullptr;
        state.web_view = nullptr;
        dispatch(state, WindowEvent::Kind::Destroyed);
        // Erasing comes last, after dispatch, so the state lives through the Destroyed handlers.
        if (auto app = state.app.lock())
            app->windows.erase(state.label);  // may release the last owner of state
    });
}

void apply_window_settings(GtkWindow* window, kelvo::WindowSettings const& s)
{
    gtk_window_set_title(window, s.title.c_str());
    // Only the default size: the user or the window manager may change it later.
    gtk_window_set_default_size(window, int(s.width), int(s.height));
    GdkGeometry geometry{};
    int hints = 0;
    // Hints are set only for bounds that were given; a missing minimum becomes 0 and a missing
    // maximum G_MAXSHORT, so max_width 800 alone caps the width and leaves the height open.
    if (s.min_width || s.min_height) {
        geometry.min_width = int(s.min_width.value_or(0));
        geometry.min_height = int(s.min_height.value_or(0));
        hints |= GDK_HINT_MIN_SIZE;
    }
    if (s.max_width || s.max_height) {
        geometry.max_width = int(s.max_width.value_or(G_MAXSHORT));
        geometry.max_height = int(s.max_height.value_or(G_MAXSHORT));
        hints |= GDK_HINT_MAX_SIZE;
    }
    if (hints)
        gtk_window_set_geometry_hints(window, nullptr, &geometry, GdkWindowHints(hints));
    // An explicit place needs both coordinates; with only one the window is centred when asked, or
    // placed by the window manager.
    if (s.x && s.y)
        gtk_window_move(window, int(*s.x), int(*s.y));
    else if (s.center)
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window, s.resizable);
    gtk_window_set_deletable(window, s.closable);
    gtk_window_set_decorated(window, s.decorations);
    gtk_window_set_keep_above(window, s.always_on_top);
    gtk_window_set_keep_below(window, s.always_on_bottom);
    gtk_window_set_skip_taskbar_hint(window, s.skip_taskbar);
    // Skipping the taskbar also keeps the window out of the pager.
    gtk_window_set_skip_pager_hint(window, s.skip_taskbar);
    gtk_window_set_accept_focus(window, s.focusable);
    // A window that refuses focus is never focused on map, whatever focus says.
    gtk_window_set_focus_on_map(window, s.focus && s.focusable);
    if (s.visible_on_all_workspaces)
        gtk_window_stick(window);
    // Before the window is shown these are requests that GTK carries out when it is mapped.
    if (s.maximized)
        gtk_window_maximize(window);
    if (s.fullscreen)
        gtk_window_fullscreen(window);
}

void apply_icon(GtkWindow* window, std::optional<RgbaImageView> const& icon)
{
    // Icons with fewer than width × height × 4 bytes, or zero width, are skipped: a 16×16 icon
    // needs at least 1024 bytes.
    if (!icon || icon->pixels.size() < size_t(icon->width) * icon->height * 4 || icon->width == 0)
        return;
    // Refers to the constant pixels; nothing is copied and nothing needs freeing.
    g_autoptr(GdkPixbuf) pixbuf = gdk_pixbuf_new_from_data(
        icon->pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, int(icon->width), int(icon->height),
        int(icon->width * 4), nullptr, nullptr);
    gtk_window_set_icon(window, pixbuf);
}

WebKitWebView* create_web_view(ApplicationState& app, kelvo::WindowSettings const& s,
                               WebKitUserContentManager* content)
{
    g_autoptr(WebKitSettings) settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, !s.javascript_disabled);
    // Developer extras stay off unless the settings ask for them.
    webkit_settings_set_enable_developer_extras(settings, s.devtools.value_or(false));
    if (s.user_agent)
        webkit_settings_set_user_agent(settings, s.user_agent->c_str());
    gtk::apply_acceleration(settings, app.acceleration);
    // The view is made on the application's web context, shared with every other window made here.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context.get(),
                                              "user-content-manager", content, "settings", settings,
                                              nullptr));
    return view;
}

} // namespace

namespace gtk {

Result<Window> create_window(Application const& app, kelvo::WindowSettings const& settings)
{
    auto& app_state = *app.state();
    // Labels key the application's window list, so a duplicate is refused before anything native
    // is made.
    if (app_state.windows.contains(settings.label))
        return Failure{"a window labelled " + settings.label + " already exists"};
    // These options are refused up front rather than quietly ignored.
    if (settings.use_https_scheme || settings.incognito)
        return Failure{"window " + settings.label + ": only the persistent page origin is supported"};

    auto state = std::make_shared<WindowState>();
    state->label = settings.label;
    // Weak, because the application's window list owns this state through the Window; a strong
    // pointer back would form a cycle.
    state->app = app.state();

    GtkWidget* widget = gtk_application_window_new(app_state.gtk_app.get());
    state->window = GTK_WINDOW(widget);
    apply_window_settings(state->window, settings);
    apply_icon(state->window, app_state.context.default_window_icon);

    g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
    state->web_view = create_web_view(app_state, settings, content);
    gtk_container_add(GTK_CONTAINER(widget), GTK_WIDGET(state->web_view));
    keep_page_background(app_state.web_context.get(), *state, content);

    Window window(state);
    // The restrictions are attached before the load below, so the first page already runs under
    // them.
    confine_to_page_origin(state->web_view);
    limit_to_grants(state->web_view);
    install_bridge(app, window, content);
    test_hooks::web_view_created(content);

    // The signal data is the state itself; the application's window list keeps it alive
    // until "destroy", which is the last signal a window sends.
    g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete), state.get());
    g_signal_connect(widget, "notify::is-active", G_CALLBACK(on_active_changed), state.get());
    g_signal_connect(widget, "configure-event", G_CALLBACK(on_configure), state.get());
    g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), state.get());
    // Registered before the first load or show, so the window can be found by its label from any
    // signal those trigger.
    app_state.windows.emplace(settings.label, window);

    webkit_web_view_load_uri(state->web_view, page_url(settings.url).c_str());
    // A hidden window still shows its web view, so the view is ready to draw when the window
    // itself is shown later.
    if (settings.visible)
        gtk_widget_show_all(widget);
    else
        gtk_widget_show(GTK_WIDGET(state->web_view));
    return window;
}

} // namespace gtk

std::string Window::label() const
{
    return m_state->label;
}

std::string Window::title() const
{
    if (!m_state->window)
        return {};
    char const* title = gtk_window_get_title(m_state->window);
    // GTK returns null for a window with no title set.
    return title ? title : "";
}

Result<void> Window::show() const
{
    if (!m_state->window)
        return gone(*m_state);
    gtk_widget_show(GTK_WIDGET(m_state->window));
    return {};
}

Result<void> Window::hide() const
{
    if (!m_state->window)
        return gone(*m_state);
    gtk_widget_hide(GTK_WIDGET(m_state->window));
    return {};
}

Result<void> Window::set_focus() const
{
    if (!m_state->window)
        return gone(*m_state);
    // Presenting shows the window if needed and raises it.
    gtk_window_present(m_state->window);
    return {};
}

Result<void> Window::set_focus_for_activation(std::string const& activation_token) const
{
    if (!m_state->window)
        return gone(*m_state);
    gtk_widget_show(GTK_WIDGET(m_state->window));
    // GTK hands the token on as the desktop expects it: a token carrying the click's time
    // raises the window with that time, any other becomes the window's startup id (or its
    // activation token where the desktop takes those). On a shown window, where it stays
    // for the window manager to read.
    if (!activation_token.empty())
        gtk_window_set_startup_id(m_state->window, activation_token.c_str());
    gtk_window_present(m_state->window);
    return {};
}

Result<void> Window::request_attention(AttentionKind) const
{
    if (!m_state->window)
        return gone(*m_state);
    // The urgency hint is what desktops flash a taskbar entry for; it has no kinds. It is
    // cleared when the window gains the focus.
    gtk_window_set_urgency_hint(m_state->window, TRUE);
    return {};
}

Result<bool> Window::is_focused() const
{
    if (!m_state->window)
        return gone(*m_state);
    return bool(gtk_window_is_active(m_state->window));
}

Result<bool> Window::is_visible() const
{
    if (!m_state->window)
        return gone(*m_state);
    return bool(gtk_widget_get_visible(GTK_WIDGET(m_state->window)));
}

void Window::on_event(WindowEventHandler handler) const
{
    // Handlers run in the order attached; one attached during a dispatch runs from the next event
    // on.
    m_state->handlers.push_back(std::move(handler));
}

std::string WebView::label() const
{
    return m_state->label;
}

Result<void> WebView::evaluate(std::string const& script) const
{
    if (!m_state->web_view)
        return gone(*m_state);
    // No callback is passed, so the script's result and any error are dropped; success only means
    // the script was handed to WebKit.
    webkit_web_view_evaluate_javascript(m_state->web_view, script.c_str(), gssize(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
    return {};
}

std::string WebView::url() const
{
    if (!m_state->web_view)
        return {};
    char const* uri = webkit_web_view_get_uri(m_state->web_view);
    return uri ? uri : "";
}

} // namespace shell
