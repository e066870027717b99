#pragma once

// The GTK application behind shell::Application. Glue only: include it from backend files.

#include "config/app_context.h"
#include "shell/application.h"
#include "shell/builder.h"
#include "shell/core/command_router.h"
#include "shell/core/state_store.h"
#include "shell/glib/gobject_ptr.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace shell {

struct TrayState;

struct ApplicationState {
    kelvo::AppContext context;
    StateStore store;
    CommandRoutes routes;
    SetupStep setup;
    NotifierFactory make_notifier;
    std::shared_ptr<Notifier> notifier;  // made at the first use

    glib::GObjectPtr<GtkApplication> gtk_app;
    glib::GObjectPtr<WebKitWebContext> web_context;  // shared by every web view
    std::map<std::string, Window, std::less<>> windows;
    std::map<std::string, std::shared_ptr<TrayState>, std::less<>> trays;

    std::atomic<int> exit_code{0};
    std::optional<std::string> fatal;        // set when window creation or setup failed

    std::mutex sink_mutex;
    std::shared_ptr<EventSink> event_sink;
};

} // namespace shell
