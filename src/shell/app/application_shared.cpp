#include "shell/app/application_shared.h"

#include "shell/command_message.h"
#include "shell/core/notifier.h"

#include <exception>
#include <utility>

namespace shell {

namespace {
ApplicationShared& shared(std::shared_ptr<ApplicationState> const& state)
{
    return shared_part(*state);
}
} // namespace

kelvo::AppContext const& Application::context() const
{
    return shared(m_state).context;
}

std::optional<Window> Application::window(std::string_view label) const
{
    auto const& windows = shared(m_state).windows;
    auto it = windows.find(label);
    if (it == windows.end())
        return std::nullopt;
    return it->second;
}

std::vector<Window> Application::windows() const
{
    std::vector<Window> all;
    for (auto const& [label, window] : shared(m_state).windows)
        all.push_back(window);
    return all;
}

std::optional<RgbaImageView> Application::default_window_icon() const
{
    return shared(m_state).context.default_window_icon;
}

StateStore& Application::state_store() const
{
    return shared(m_state).store;
}

void Application::post_to_main(std::function<void()> job) const
{
    post_to_main(m_state, std::move(job));
}

Result<void> Application::emit(std::string event, nlohmann::json payload) const
{
    try {
        (void)payload.dump();  // refuses text that is not UTF-8 before anything is queued
    } catch (std::exception const& e) {
        return Failure{"cannot serialise the payload of " + event + ": " + e.what()};
    }
    std::weak_ptr<ApplicationState> weak = m_state;
    post_to_main([weak, event = std::move(event), payload = std::move(payload)] {
        auto state = weak.lock();
        if (!state)
            return;
        std::shared_ptr<EventSink> sink;
        {
            std::lock_guard lock(shared(state).sink_mutex);
            sink = shared(state).event_sink;
        }
        if (sink)
            sink->deliver(event, payload);
    });
    return {};
}

void Application::set_event_sink(std::shared_ptr<EventSink> sink) const
{
    auto& app = shared(m_state);
    std::lock_guard lock(app.sink_mutex);
    app.event_sink = std::move(sink);
}

Notifier& Application::notifier() const
{
    auto& app = shared(m_state);
    if (!app.notifier)
        app.notifier = app.make_notifier(*this);
    return *app.notifier;
}

void Application::dispatch_command(CommandMessage& message) const
{
    auto const& app = shared(m_state);
    route_command(app.routes, app.context.permissions, message);
}

std::optional<TrayIcon> Application::tray_by_id(std::string_view id) const
{
    auto const& trays = shared(m_state).trays;
    auto found = trays.find(id);
    if (found == trays.end())
        return std::nullopt;
    return TrayIcon(found->second);
}

Result<void> check_new_tray(ApplicationShared const& app, TrayIconOptions const& options)
{
    if (options.id.empty())
        return Failure{"a tray icon needs an id"};
    if (app.trays.contains(options.id))
        return Failure{"a tray icon " + options.id + " exists already"};
    if (options.menu)
        for (auto const& entry : options.menu->items)
            if (entry.id.empty())
                return Failure{"a tray menu item needs an id"};
    return {};
}

void attach_sets(Application const& app, Window const& window)
{
    for (auto const& set : shared_part(*app.state()).routes.sets)
        if (set.on_window)
            set.on_window(app, window);
}

// ---- Builder: what it collects is the same for every backend ------------------------------

ApplicationBuilder::ApplicationBuilder()
    : m_notifier(default_notifier())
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

void ApplicationBuilder::hand_over(ApplicationShared& state, kelvo::AppContext context)
{
    state.context = std::move(context);
    state.routes = CommandRoutes{std::move(m_sets), std::move(m_command_handler)};
    state.setup = std::move(m_setup);
    state.make_notifier = std::move(m_notifier);
}

} // namespace shell
