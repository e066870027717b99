#include "shell/gtk/application_gtk.h"

#include "shell/command_message.h"
#include "shell/glib/guarded.h"
#include "shell/gtk/test_hooks.h"
#include "shell/gtk/web_context_gtk.h"
#include "shell/gtk/window_gtk.h"
#include "shell/relaunch.h"
#include "shell/sets/core_command_sets.h"
#include "shell/test_faults.h"

#include <cstdio>
#include <cstdlib>

namespace shell {

// ---- Application -------------------------------------------------------------------------

kelvo::AppContext const& Application::context() const
{
    return m_state->context;
}

std::optional<Window> Application::window(std::string_view label) const
{
    auto it = m_state->windows.find(label);
    if (it == m_state->windows.end())
        return std::nullopt;
    return it->second;
}

std::vector<Window> Application::windows() const
{
    std::vector<Window> all;
    for (auto const& [label, window] : m_state->windows)
        all.push_back(window);
    return all;
}

std::optional<RgbaImageView> Application::default_window_icon() const
{
    return m_state->context.default_window_icon;
}

StateStore& Application::state_store() const
{
    return m_state->store;
}

void Application::post_to_main(std::weak_ptr<void const> owner, std::function<void()> job) const
{
    struct Job {
        std::weak_ptr<void const> owner;
        std::function<void()> run;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
            auto& job = *static_cast<Job*>(p);
            glib::guarded("a main-loop job", [&] {
                if (auto alive = job.owner.lock())
                    job.run();
            });
            return G_SOURCE_REMOVE;
        },
        new Job{std::move(owner), std::move(job)}, [](gpointer p) { delete static_cast<Job*>(p); });
}

void Application::post_to_main(std::function<void()> job) const
{
    post_to_main(m_state, std::move(job));
}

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

Result<void> Application::emit(std::string event, nlohmann::json payload) const
{
    try {
        (void)payload.dump();  // refuses text that is not UTF-8 before anything is queued
    } catch (std::exception const& e) {
        return Failure{"cannot serialise the payload of " + event + ": " + e.what()};
    }
    auto state = m_state;
    post_to_main([state, event = std::move(event), payload = std::move(payload)] {
        std::shared_ptr<EventSink> sink;
        {
            std::lock_guard lock(state->sink_mutex);
            sink = state->event_sink;
        }
        if (sink)
            sink->deliver(event, payload);
    });
    return {};
}

void Application::set_event_sink(std::shared_ptr<EventSink> sink) const
{
    std::lock_guard lock(m_state->sink_mutex);
    m_state->event_sink = std::move(sink);
}

void Application::dispatch_command(CommandMessage& message) const
{
    route_command(m_state->routes, m_state->context.permissions, message);
}

// ---- Builder -----------------------------------------------------------------------------

ApplicationBuilder::ApplicationBuilder()
    : m_sets(core_command_sets())
{
}

ApplicationBuilder& ApplicationBuilder::register_set(CommandSet set)
{
    m_sets.push_back(std::move(set));
    return *this;
}

ApplicationBuilder& ApplicationBuilder::command_handler(CommandHandler handler)
{
    m_command_handler = std::move(handler);
    return *this;
}

ApplicationBuilder& ApplicationBuilder::setup(SetupStep step)
{
    m_setup = std::move(step);
    return *this;
}

namespace {

void fail_start(ApplicationState& state, std::string message)
{
    if (!state.fatal)
        state.fatal = std::move(message);
    g_application_quit(G_APPLICATION(state.gtk_app.get()));
}

void start(std::shared_ptr<ApplicationState> const& shared)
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
    if (state.setup) {
        if (auto done = state.setup(app); !done)
            return fail_start(state, done.error());
    }
}

} // namespace

Result<BuiltApplication> ApplicationBuilder::build(kelvo::AppContext context) &&
{
    auto const& identity = context.config.identity;
    // Before GTK starts, so that the window class, the notifications and the desktop file
    // all carry the identifier.
    g_set_prgname(identity.identifier.c_str());
    g_set_application_name(identity.product_name.c_str());
    if (!gtk_init_check(nullptr, nullptr))
        return Failure{"cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)"};

    auto state = std::make_shared<ApplicationState>();
    state->context = std::move(context);
    state->routes = CommandRoutes{std::move(m_sets), std::move(m_command_handler)};
    state->setup = std::move(m_setup);

    // Every launch is its own process with its own window: no single-instance guard.
    state->gtk_app.reset(gtk_application_new(state->context.config.identity.identifier.c_str(),
                                             G_APPLICATION_NON_UNIQUE));
    if (!state->gtk_app)
        return Failure{"cannot create the GTK application"};
    auto web_context = gtk::create_web_context(state, state->context.config.identity.identifier);
    if (!web_context)
        return web_context.failure();
    state->web_context = std::move(web_context).value();

    using Weak = std::weak_ptr<ApplicationState>;
    g_signal_connect_data(
        state->gtk_app.get(), "activate", G_CALLBACK(+[](GApplication*, gpointer data) {
            auto shared = static_cast<Weak*>(data)->lock();
            if (!shared)
                return;
            try {
                start(shared);
            } catch (std::exception const& e) {
                fail_start(*shared, e.what());
            } catch (...) {
                fail_start(*shared, "unknown error");
            }
        }),
        new Weak(state), +[](gpointer data, GClosure*) { delete static_cast<Weak*>(data); },
        GConnectFlags(0));
    return BuiltApplication(Application(std::move(state)));
}

Result<void> BuiltApplication::run() &&
{
    auto state = m_app.state();
    GApplication* gapp = G_APPLICATION(state->gtk_app.get());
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
