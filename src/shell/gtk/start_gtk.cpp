/*
 * Runs the GTK start sequence: creates each window marked for creation, calls the test hook, then
 * runs the setup step. The first failure, injected or real, is stored in the shared state and
 * quits the loop, and the steps after it are not run.
 */
#include "shell/gtk/start_gtk.h"

#include "shell/gtk/test_hooks.h"
#include "shell/gtk/window_gtk.h"
#include "shell/test_faults.h"

namespace shell::gtk {

void fail_start(ApplicationState& state, std::string message)
{
    // Only the first message is kept; a later failure still quits the loop but cannot overwrite
    // it.
    if (!state.fatal)
        state.fatal = std::move(message);
    g_application_quit(G_APPLICATION(state.gtk_app.get()));
}

void start_application(std::shared_ptr<ApplicationState> const& shared)
{
    auto& state = *shared;
    Application app(shared);
    // The program goes on when the session bus goes: only what needs the bus stops working.
    if (auto* bus = g_application_get_dbus_connection(G_APPLICATION(state.gtk_app.get())))
        g_dbus_connection_set_exit_on_close(bus, FALSE);
    for (auto const& settings : state.context.config.windows) {
        if (!settings.create)
            continue;
        if (fault_injected("window"))
            return fail_start(state, "cannot create window " + settings.label + " (injected)");
        if (auto window = gtk::create_window(app, settings); !window)
            return fail_start(state, window.error());
    }
    gtk::test_hooks::application_ready(app);
    if (fault_injected("setup"))
        return fail_start(state, "the setup step failed (injected)");
    // With no setup step set, start-up ends successfully after the test hook.
    if (state.setup) {
        if (auto done = state.setup(app); !done)
            return fail_start(state, done.error());
    }
}

} // namespace shell::gtk
