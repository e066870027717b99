#pragma once

// The GTK window and web view behind shell::Window. Glue only.

#include "shell/context/window_settings.h"
#include "shell/application.h"
#include "shell/glib/gobject_ptr.h"
#include "shell/glib/signal_handler.h"
#include "shell/window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

namespace shell {

// The developer tools of one web view. WebKit makes them asynchronously: their web view and
// window exist only some time after the first show, and every show before the first one has
// finished would start another set (and another web process). So they are shown once, then
// only their window is shown and hidden, and what the page last asked for is applied when the
// window appears.
struct DeveloperTools {
    glib::GObjectPtr<WebKitWebInspector> inspector;  // null until the first open
    std::vector<glib::SignalHandler> signals;        // on the inspector above: they go first
    bool started = false;      // shown, and not closed since (their window may not exist yet)
    bool wanted_open = false;  // what the page last asked for
};

struct WindowState {
    std::string label;
    std::weak_ptr<ApplicationState> app;
    GtkWindow* window = nullptr;        // owned by GTK; null once destroyed
    WebKitWebView* web_view = nullptr;  // child of window
    std::vector<WindowEventHandler> handlers;
    int last_width = 0, last_height = 0, last_x = 0, last_y = 0;
    DeveloperTools tools;
};

namespace gtk {

// Creates the window and its web view from its settings and starts loading its page.
Result<Window> create_window(Application const& app, kelvo::WindowSettings const& settings);

// Lets the developer tools' signals go; the window is going and its state may follow.
void forget_developer_tools(WindowState& state);

// The native objects, or null when the window has gone.
inline GtkWindow* native_window(Window const& window) { return window.state()->window; }
inline WebKitWebView* native_web_view(Window const& window) { return window.state()->web_view; }

} // namespace gtk
} // namespace shell
