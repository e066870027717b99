#include "shell/gtk/application_gtk.h"

#include "shell/glib/guarded.h"
#include "shell/notify/system_notifier.h"

// What the GTK backend adds to the application handle (application_shared.cpp has the rest).
// Building the application is builder_gtk.cpp, its start start_gtk.cpp, its run and end
// run_gtk.cpp.
namespace shell {

ApplicationShared& shared_part(ApplicationState& state)
{
    return state;
}

NotifierFactory default_notifier()
{
    return make_system_notifier;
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

} // namespace shell
