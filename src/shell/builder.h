#pragma once

#include "shell/application.h"
#include "shell/command_set.h"
#include "shell/core/result.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelvo {
struct AppContext;
}

namespace shell {

// Runs once on the main thread when the loop is ready and the configured windows exist. A
// failure stops the program: BuiltApplication::run answers "Failed to setup app: " + the error.
using SetupStep = std::function<Result<void>(Application&)>;

// Makes the application's notifier, on the main thread, at the first notification.
using NotifierFactory = std::function<std::shared_ptr<Notifier>(Application const&)>;

class BuiltApplication;
struct ApplicationShared;

// Assembles the application. It starts with no command sets: the caller registers the shell's
// core sets (sets/core_command_sets.h) first, then its ready-made ones, in the router's order.
class ApplicationBuilder {
public:
    ApplicationBuilder();

    ApplicationBuilder& register_set(CommandSet set);
    // Receives every command that names no ready-made set ("flag_unread", ...).
    ApplicationBuilder& command_handler(CommandHandler handler);
    ApplicationBuilder& setup(SetupStep step);
    // Replaces the system's notifier (notify/system_notifier.h).
    ApplicationBuilder& notifier(NotifierFactory factory);

    // Takes the context whole; the windows, permission table, default window icon and assets
    // come from it. Fails when the platform cannot start (no display, for instance).
    Result<BuiltApplication> build(kelvo::AppContext context) &&;

private:
    // Moves what was collected into the backend's new application.
    void hand_over(ApplicationShared& state, kelvo::AppContext context);

    std::vector<CommandSet> m_sets;
    CommandHandler m_command_handler;
    SetupStep m_setup;
    NotifierFactory m_notifier;
};

class BuiltApplication {
public:
    explicit BuiltApplication(Application app) : m_app(std::move(app)) {}
    Application const& app() const { return m_app; }

    // Runs the event loop on this (the main) thread and ends the process with the code that
    // request_exit was given. Returns only with the failure that stopped the start (a window
    // that could not be made, a failing setup step), for the caller to report.
    Result<void> run() &&;

private:
    Application m_app;
};

} // namespace shell
