#include "shell/gtk/application_gtk.h"

#include "shell/command_message.h"
#include "shell/core/notifier.h"
#include "shell/glib/guarded.h"

// The methods of the application handle. Building the application is builder_gtk.cpp, its
// start start_gtk.cpp, its run and end run_gtk.cpp.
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

} // namespace shell
