/*
 * Implements the application-level calls for the test backend. Posted jobs go into a queue instead
 * of a main loop, and exit and restart requests are only recorded. testing::start builds the
 * application, creates the configured windows and runs the setup step. testing::run_posted then
 * drains the queue on the calling thread. The jobs queue and the after_post hook live in
 * ApplicationState, guarded by jobs_mutex.
 */
#include "shell/testing/test_backend.h"

#include <utility>

// What the test backend adds to the application handle (application_shared.cpp has the rest).
namespace shell {

ApplicationShared& shared_part(ApplicationState& state)
{
    return state;
}

NotifierFactory default_notifier()
{
    return [](Application const&) { return std::make_shared<testing::RecordingNotifier>(); };
}

void Application::post_to_main(std::weak_ptr<void const> owner, std::function<void()> job) const
{
    std::function<void()> after;
    {
        std::lock_guard lock(m_state->jobs_mutex);
        // The job holds only a weak owner. If the owner has expired by the time the job runs, the
        // job is silently skipped.
        m_state->jobs.push_back([owner = std::move(owner), job = std::move(job)] {
            if (auto alive = owner.lock())
                job();
        });
        after = m_state->after_post;
    }
    // after_post is copied under the lock but called after the lock is released. A hook that
    // blocks the posting thread therefore does not hold jobs_mutex.
    if (after)
        after();
}

void Application::request_exit(int code) const
{
    m_state->exit_code = code;
}

Result<void> Application::request_restart() const
{
    // Nothing is started again here: the record says that it was asked for.
    m_state->restart_requested = true;
    request_exit(0);
    return {};
}

Result<BuiltApplication> ApplicationBuilder::build(kelvo::AppContext context) &&
{
    auto state = std::make_shared<ApplicationState>();
    hand_over(*state, std::move(context));
    return BuiltApplication(Application(std::move(state)));
}

Result<void> BuiltApplication::run() &&
{
    return Failure{"the test backend has no event loop: use testing::start and run_posted"};
}

namespace testing {

Result<Application> start(ApplicationBuilder builder, kelvo::AppContext context)
{
    auto built = std::move(builder).build(std::move(context));
    if (!built)
        return built.failure();
    Application app = built->app();
    auto& state = *app.state();
    for (auto const& settings : state.context.config.windows) {
        if (!settings.create)
            continue;
        auto window = std::make_shared<WindowState>();
        window->label = settings.label;
        window->app = app.state();
        window->visible = settings.visible;
        state.windows.emplace(settings.label, Window(window));
    }
    if (state.setup) {
        if (auto done = state.setup(app); !done)
            return Failure{"Failed to setup app: " + done.error()};
    }
    return app;
}

int run_posted(Application const& app)
{
    int ran = 0;
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(app.state()->jobs_mutex);
            if (app.state()->jobs.empty())
                return ran;
            // Each job is taken out under the lock and run after the lock is released. A running
            // job can therefore post more jobs, and the loop runs those too.
            job = std::move(app.state()->jobs.front());
            app.state()->jobs.pop_front();
        }
        job();
        ++ran;
    }
}

} // namespace testing
} // namespace shell
