#include "shell/gtk/application_gtk.h"

#include "shell/glib/guarded.h"
#include "shell/gtk/acceleration_gtk.h"
#include "shell/gtk/start_gtk.h"
#include "shell/gtk/web_context_gtk.h"

namespace shell {

Result<BuiltApplication> ApplicationBuilder::build(kelvo::AppContext context) &&
{
    auto const& identity = context.config.identity;
    // Before GTK starts, so that the window class, the notifications and the desktop file
    // all carry the identifier.
    g_set_prgname(identity.identifier.c_str());
    g_set_application_name(identity.product_name.c_str());
    // Before GTK starts any thread: it sets the engine's environment.
    Acceleration const acceleration = gtk::decide_acceleration();
    if (!gtk_init_check(nullptr, nullptr))
        return Failure{"cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)"};

    auto state = std::make_shared<ApplicationState>();
    hand_over(*state, std::move(context));

    // Every launch is its own process with its own window: no single-instance guard.
    state->gtk_app.reset(gtk_application_new(state->context.config.identity.identifier.c_str(),
                                             G_APPLICATION_NON_UNIQUE));
    if (!state->gtk_app)
        return Failure{"cannot create the GTK application"};
    state->acceleration = acceleration;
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
            glib::guarded_or(
                "starting the application", "unknown error",
                [&] { gtk::start_application(shared); },
                [&](std::string const& reason) { gtk::fail_start(*shared, reason); });
        }),
        new Weak(state), +[](gpointer data, GClosure*) { delete static_cast<Weak*>(data); },
        GConnectFlags(0));
    return BuiltApplication(Application(std::move(state)));
}

} // namespace shell
