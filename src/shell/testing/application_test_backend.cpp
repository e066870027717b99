#include "shell/testing/test_backend.h"

#include "shell/command_message.h"
#include "shell/sets/core_command_sets.h"

#include <utility>

namespace shell {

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
    std::lock_guard lock(m_state->jobs_mutex);
    m_state->jobs.push_back([owner = std::move(owner), job = std::move(job)] {
        if (auto alive = owner.lock())
            job();
    });
}

void Application::post_to_main(std::function<void()> job) const
{
    post_to_main(m_state, std::move(job));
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

Result<void> Application::emit(std::string event, nlohmann::json payload) const
{
    try {
        (void)payload.dump();
    } catch (std::exception const& e) {
        return Failure{"cannot serialise the payload of " + event + ": " + e.what()};
    }
    std::weak_ptr<ApplicationState> weak = m_state;
    post_to_main([weak, event = std::move(event), payload = std::move(payload)] {
        auto state = weak.lock();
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

Notifier& Application::notifier() const
{
    if (!m_state->notifier)
        m_state->notifier = m_state->make_notifier(*this);
    return *m_state->notifier;
}

void Application::dispatch_command(CommandMessage& message) const
{
    route_command(m_state->routes, m_state->context.permissions, message);
}

// The builder keeps its order and defaults; only the platform under it differs.
ApplicationBuilder::ApplicationBuilder()
    : m_sets(core_command_sets()),
      m_notifier([](Application const&) { return std::make_shared<testing::RecordingNotifier>(); })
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

ApplicationBuilder& ApplicationBuilder::notifier(NotifierFactory factory)
{
    m_notifier = std::move(factory);
    return *this;
}

Result<BuiltApplication> ApplicationBuilder::build(kelvo::AppContext context) &&
{
    auto state = std::make_shared<ApplicationState>();
    state->context = std::move(context);
    state->routes = CommandRoutes{std::move(m_sets), std::move(m_command_handler)};
    state->setup = std::move(m_setup);
    state->make_notifier = std::move(m_notifier);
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
            job = std::move(app.state()->jobs.front());
            app.state()->jobs.pop_front();
        }
        job();
        ++ran;
    }
}

} // namespace testing
} // namespace shell
