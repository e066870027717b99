/*
 * Answers the Window and WebView queries (geometry, flags, scale, theme, monitor) from live GTK
 * and GDK state, and toggles maximisation. Each call first checks the shared WindowState's native
 * pointer and returns a Failure naming the window's label once on_destroy has cleared it. GTK
 * reports sizes and positions in logical units; every one is multiplied by the widget's integer
 * scale factor, so callers get device pixels. current_monitor matches against the owning
 * application's monitor list, reached by locking the state's weak pointer.
 */
#include "shell/gtk/window_gtk.h"

#include <glib.h>

#include <cctype>

// The window set's queries, read from GTK and GDK state as the X server reports it.
namespace shell {

namespace {

// Shared wording for a query made after the native window is gone; the label stays in the state
// after the pointers are cleared.
Failure gone(WindowState const& state)
{
    return Failure{"window " + state.label + " no longer exists"};
}

int scale_of(GtkWindow* window)
{
    return gtk_widget_get_scale_factor(GTK_WIDGET(window));
}

GdkWindowState gdk_state(GtkWindow* window)
{
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    // Before the widget is realised there is no GdkWindow; an empty state then reads as not above,
    // not fullscreen and not iconified.
    return gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
}

// A case-insensitive substring test, so a theme named "Adwaita-dark" counts as dark; a null name
// counts as light.
bool names_dark(char const* theme)
{
    if (!theme)
        return false;
    std::string lower(theme);
    for (auto& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("dark") != std::string::npos;
}

} // namespace

Result<ScreenPoint> Window::inner_position() const
{
    if (!m_state->window)
        return gone(*m_state);
    // An unrealised window has no GdkWindow, and its origin is then reported as 0,0.
    int x = 0, y = 0;
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(m_state->window)))
        gdk_window_get_origin(gdk, &x, &y);
    // The origin is in logical pixels: at scale 2 an origin of (100, 50) is returned as (200,
    // 100).
    int const scale = scale_of(m_state->window);
    return ScreenPoint{x * scale, y * scale};
}

Result<ScreenSize> Window::inner_size() const
{
    if (!m_state->window)
        return gone(*m_state);
    int width = 0, height = 0;
    gtk_window_get_size(m_state->window, &width, &height);
    int const scale = scale_of(m_state->window);
    return ScreenSize{width * scale, height * scale};
}

Result<ScreenPoint> Window::outer_position() const
{
    if (!m_state->window)
        return gone(*m_state);
    // Frame extents include the window manager's decorations; with no GdkWindow the zeroed
    // rectangle gives 0,0.
    GdkRectangle frame{};
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(m_state->window)))
        gdk_window_get_frame_extents(gdk, &frame);
    int const scale = scale_of(m_state->window);
    return ScreenPoint{frame.x * scale, frame.y * scale};
}

Result<ScreenSize> Window::outer_size() const
{
    if (!m_state->window)
        return gone(*m_state);
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(m_state->window));
    // Without a GdkWindow there is no frame to measure, so the outer size falls back to the client
    // size.
    if (!gdk)
        return inner_size();
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk, &frame);
    int const scale = scale_of(m_state->window);
    return ScreenSize{frame.width * scale, frame.height * scale};
}

Result<WindowFlags> Window::flags() const
{
    GtkWindow* window = m_state->window;
    if (!window)
        return gone(*m_state);
    auto const state = gdk_state(window);
    WindowFlags flags;
    // Each GDK state bit is masked out and stored as a bool.
    flags.on_top = state & GDK_WINDOW_STATE_ABOVE;
    flags.closable = gtk_window_get_deletable(window);
    flags.decorated = gtk_window_get_decorated(window);
    flags.enabled = gtk_widget_get_sensitive(GTK_WIDGET(window));
    flags.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
    flags.resizable = gtk_window_get_resizable(window);
    // X11 has no separate flag for either: a window that can be resized can be maximised,
    // and any window can be minimised.
    flags.maximisable = flags.resizable;
    flags.minimisable = true;
    flags.maximised = gtk_window_is_maximized(window);
    flags.minimised = state & GDK_WINDOW_STATE_ICONIFIED;
    return flags;
}

Result<double> Window::scale_factor() const
{
    if (!m_state->window)
        return gone(*m_state);
    // The widget's scale factor is an integer, so the result is always a whole number such as 1.0
    // or 2.0.
    return double(scale_of(m_state->window));
}

Result<ColourTheme> Window::theme() const
{
    if (!m_state->window)
        return gone(*m_state);
    GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(m_state->window));
    gboolean prefer_dark = FALSE;
    g_autofree char* theme_name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &theme_name, nullptr);
    // Either the explicit dark preference or a theme name containing "dark" chooses Dark.
    return prefer_dark || names_dark(theme_name) ? ColourTheme::Dark : ColourTheme::Light;
}

Result<std::optional<MonitorInfo>> Window::current_monitor() const
{
    if (!m_state->window)
        return gone(*m_state);
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(m_state->window));
    if (!gdk)
        return std::optional<MonitorInfo>();
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk);
    if (!monitor)
        return std::optional<MonitorInfo>();
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    int const scale = gdk_monitor_get_scale_factor(monitor);
    // The application's list holds the same monitor with the same numbers.
    auto app = m_state->app.lock();
    // Once the application has gone there is no list to match against, so no monitor is reported
    // rather than a failure.
    if (!app)
        return std::optional<MonitorInfo>();
    // The match is by the monitor's top-left corner in device pixels: a monitor at x=1920 with
    // scale 1 is looked up at (1920, y).
    return Application(app).monitor_at({area.x * scale, area.y * scale});
}

Result<void> Window::toggle_maximised() const
{
    GtkWindow* window = m_state->window;
    if (!window)
        return gone(*m_state);
    // Unmaximising works on any window; maximising is skipped for a non-resizable one, as flags()
    // reports, and still returns success.
    if (gtk_window_is_maximized(window))
        gtk_window_unmaximize(window);
    else if (gtk_window_get_resizable(window))
        gtk_window_maximize(window);
    return {};
}

Result<ScreenPoint> WebView::position() const
{
    if (!m_state->web_view)
        return gone(*m_state);
    // The allocation is in window coordinates rather than screen coordinates, scaled to device
    // pixels like the Window queries.
    GtkAllocation box{};
    gtk_widget_get_allocation(GTK_WIDGET(m_state->web_view), &box);
    int const scale = gtk_widget_get_scale_factor(GTK_WIDGET(m_state->web_view));
    return ScreenPoint{box.x * scale, box.y * scale};
}

Result<ScreenSize> WebView::size() const
{
    if (!m_state->web_view)
        return gone(*m_state);
    GtkAllocation box{};
    gtk_widget_get_allocation(GTK_WIDGET(m_state->web_view), &box);
    int const scale = gtk_widget_get_scale_factor(GTK_WIDGET(m_state->web_view));
    return ScreenSize{box.width * scale, box.height * scale};
}

} // namespace shell
