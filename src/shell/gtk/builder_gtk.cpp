#include "shell/gtk/application_gtk.h"

#include "shell/gtk/start_gtk.h"
#include "shell/gtk/web_context_gtk.h"
#include "shell/notify/system_notifier.h"
#include "shell/sets/core_command_sets.h"

namespace shell {

ApplicationBuilder::ApplicationBuilder()
    : m_sets(core_command_sets()), m_notifier(make_system_notifier)
{
}

ApplicationBuilder& ApplicationBuilder::notifier(NotifierFactory factory)
{
    m_notifier = std::move(factory);
    return *this;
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
    state->make_notifier = std::move(m_notifier);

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
                gtk::start_application(shared);
            } catch (std::exception const& e) {
                gtk::fail_start(*shared, e.what());
            } catch (...) {
                gtk::fail_start(*shared, "unknown error");
            }
        }),
        new Weak(state), +[](gpointer data, GClosure*) { delete static_cast<Weak*>(data); },
        GConnectFlags(0));
    return BuiltApplication(Application(std::move(state)));
}

} // namespace shell
