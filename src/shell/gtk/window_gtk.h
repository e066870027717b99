#pragma once

// The GTK window and web view behind shell::Window. Glue only.

#include "shell/context/window_settings.h"
#include "shell/application.h"
#include "shell/window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

namespace shell {

struct WindowState {
    std::string label;
    std::weak_ptr<ApplicationState> app;
    GtkWindow* window = nullptr;        // owned by GTK; null once destroyed
    WebKitWebView* web_view = nullptr;  // child of window
    std::vector<WindowEventHandler> handlers;
    int last_width = 0, last_height = 0, last_x = 0, last_y = 0;
};

namespace gtk {

// Creates the window and its web view from its settings and starts loading its page.
Result<Window> create_window(Application const& app, kelvo::WindowSettings const& settings);

// The native objects, or null when the window has gone.
inline GtkWindow* native_window(Window const& window) { return window.state()->window; }
inline WebKitWebView* native_web_view(Window const& window) { return window.state()->web_view; }

} // namespace gtk
} // namespace shell
