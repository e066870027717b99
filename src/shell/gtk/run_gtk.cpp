#include "shell/gtk/application_gtk.h"

#include "shell/glib/guarded.h"
#include "shell/glib/source_id.h"
#include "shell/gtk/window_gtk.h"
#include "shell/relaunch.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

// How the application runs and ends: the event loop, exit and restart.
namespace shell {

void Application::request_exit(int code) const
{
    m_state->exit_code = code;
    auto state = m_state;
    post_to_main([state] { g_application_quit(G_APPLICATION(state->gtk_app.get())); });
}

Result<void> Application::request_restart() const
{
    // Started before anything ends: a program that cannot start again keeps running.
    if (auto started = start_executable_again(); !started)
        return Failure{"cannot restart: " + started.error()};
    request_exit(0);
    return {};
}

namespace {

// SIGTERM and SIGINT end the program as a quit does (and through the same exit), so that what
// it cleans up on the way out, the updater's temporary files included, goes as well.
gboolean on_end_signal(gpointer data)
{
    glib::guarded("ending on a signal",
                  [&] { static_cast<Application const*>(data)->request_exit(0); });
    return G_SOURCE_CONTINUE;
}

} // namespace

Result<void> BuiltApplication::run() &&
{
    auto state = m_app.state();
    GApplication* gapp = G_APPLICATION(state->gtk_app.get());
    glib::SourceId const on_term(g_unix_signal_add(SIGTERM, on_end_signal, &m_app));
    glib::SourceId const on_int(g_unix_signal_add(SIGINT, on_end_signal, &m_app));
    int status = g_application_run(gapp, 0, nullptr);
    if (state->fatal)
        return Failure{"Failed to setup app: " + *state->fatal};
    if (status != 0 && state->exit_code == 0)
        return Failure{"running the application failed: the GTK application ended with status "
                       + std::to_string(status)};
    // Windows go first so that their web views hand their storage to the network process
    // before the process ends.
    for (auto const& window : m_app.windows())
        if (auto* native = gtk::native_window(window))
            gtk_widget_destroy(GTK_WIDGET(native));
    std::fflush(stdout);
    std::exit(state->exit_code);
}

} // namespace shell
