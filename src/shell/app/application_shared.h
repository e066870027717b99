#pragma once

// What every backend's application keeps, whatever its platform. The methods of Application
// that only read or route it live once, in application_shared.cpp; a backend (gtk/, testing/)
// adds only what touches its platform.

#include "shell/context/app_context.h"
#include "shell/application.h"
#include "shell/builder.h"
#include "shell/app/command_router.h"
#include "shell/core/state_store.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace shell {

struct ApplicationShared {
    kelvo::AppContext context;
    StateStore store;
    CommandRoutes routes;
    SetupStep setup;
    NotifierFactory make_notifier;
    std::shared_ptr<Notifier> notifier;  // made at the first use
    std::map<std::string, Window, std::less<>> windows;
    std::map<std::string, std::shared_ptr<TrayState>, std::less<>> trays;

    std::mutex sink_mutex;
    std::shared_ptr<EventSink> event_sink;
};

// Defined by the backend, whose ApplicationState holds the shared part.
ApplicationShared& shared_part(ApplicationState& state);
// The backend's own notifier: the builder's default.
NotifierFactory default_notifier();

// Runs every set's window hook for a window whose web view has just got the bridge, in the
// order of the sets.
void attach_sets(Application const& app, Window const& window);

// Whether a tray icon of these options may be added beside the application's others.
Result<void> check_new_tray(ApplicationShared const& app, TrayIconOptions const& options);

} // namespace shell
