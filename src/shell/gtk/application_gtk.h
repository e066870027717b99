#pragma once

// The GTK application behind shell::Application. Glue only: include it from backend files.

#include "shell/app/application_shared.h"
#include "shell/core/acceleration_policy.h"
#include "shell/glib/gobject_ptr.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <optional>
#include <string>

namespace shell {

struct TrayState;

struct ApplicationState : ApplicationShared {
    glib::GObjectPtr<GtkApplication> gtk_app;
    glib::GObjectPtr<WebKitWebContext> web_context;  // shared by every web view
    Acceleration acceleration = Acceleration::Default;  // decided before the web context

    std::atomic<int> exit_code{0};
    std::optional<std::string> fatal;        // set when window creation or setup failed
};

} // namespace shell
