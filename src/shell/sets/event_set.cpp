/*
 * Carries the event commands and delivers events to page scripts. One EventHub per application
 * holds every page's listeners. hub_of makes it at first use, keeps it in the application's state
 * and registers it as the event sink, so an emit from native code reaches deliver. handle reads
 * the arguments once and dispatches to listen, unlisten or emit. attach_to_window, given to the
 * set as its window hook, forgets a page's listeners when a new document loads and turns focus
 * changes into kv/window-focus events.
 */
#include "shell/sets/event_set.h"

#include "shell/command_message.h"
#include "shell/page_lifetime.h"
#include "shell/window.h"
#include "shell/core/command_args.h"
#include "shell/core/event_listeners.h"
#include "shell/sets/set_commands.h"

#include <memory>

namespace shell {

namespace {

constexpr char kFocusEvent[] = "kv/window-focus";

// The listeners of every page and the sink that the application's emit delivers to. One per
// application, made at the first use; main thread only.
class EventHub final : public EventSink {
public:
    explicit EventHub(Application const& app) : m_app(app.state()) {}

    EventListeners& listeners() { return m_listeners; }

    // An application emit has no source window; its payload is turned into text here, once for
    // every page.
    void deliver(std::string const& event, nlohmann::json const& payload) override
    {
        deliver_from(std::nullopt, event, event_payload_text(payload));
    }

    void deliver_from(std::optional<std::string_view> source, std::string const& event,
                      std::string const& payload_text)
    {
        // reached_by chooses listeners by event name and sending window; the focus event passes
        // its own window label as the source.
        hand_over(event, m_listeners.reached_by(event, source), payload_text);
    }

    void deliver_to(std::string_view window_label, std::string const& event,
                    std::string const& payload_text)
    {
        // Only the listeners registered in the named window are chosen.
        hand_over(event, m_listeners.in_window(event, window_label), payload_text);
    }

private:
    // One script per page, with the payload's text made once for all of them.
    void hand_over(std::string const& event, std::vector<EventListener> const& listeners,
                   std::string const& payload_text)
    {
        // The lock fails once the application's state is destroyed; nothing is delivered then.
        auto state = m_app.lock();
        if (!state || listeners.empty())
            return;
        // A short-lived Application over the locked state, used only to look windows up by label.
        Application app(state);
        // by_page groups the listeners by window label, so each page gets one evaluate call
        // carrying all of its listeners.
        for (auto const& [label, page_listeners] : by_page(listeners)) {
            auto window = app.window(label);
            // The window a listener registered in may have closed since then.
            if (!window)
                continue;
            // A page that is gone or busy loading simply misses the event.
            (void)window->web_view().evaluate(delivery_script(event, page_listeners, payload_text));
        }
    }

    // Weak: the application keeps the hub, not the other way round.
    std::weak_ptr<ApplicationState> m_app;
    EventListeners m_listeners;
};

// Shared so that the same hub can be both the stored slot and the application's event sink.
struct EventHubSlot {
    std::shared_ptr<EventHub> hub;
};

// The stored hub is returned rather than the local one, so every caller gets the hub the store
// kept.
EventHub& hub_of(Application const& app)
{
    if (auto const* slot = app.try_state<EventHubSlot>())
        return *slot->hub;
    auto hub = std::make_shared<EventHub>(app);
    app.manage(EventHubSlot{hub});
    app.set_event_sink(hub);
    return *app.try_state<EventHubSlot>()->hub;
}

void listen(CommandMessage& message, nlohmann::json const& args)
{
    auto request = read_listen_request(args, message.command());
    if (!request)
        return message.reply_error(request.error());
    auto& listeners = hub_of(message.app()).listeners();
    // may_add can refuse the caller's window before anything is stored.
    if (auto room = listeners.may_add(message.caller().window_label); !room)
        return message.reply_error(room.error());
    // The page uses the returned id to unlisten later.
    auto const id = listeners.add(
        request->event, request->target, message.caller().window_label, request->handler);
    message.reply(id);
}

void unlisten(CommandMessage& message, nlohmann::json const& args)
{
    auto request = read_unlisten_request(args, message.command());
    if (!request)
        return message.reply_error(request.error());
    // Removing a listener that is already gone is not an error: the page's wish is met.
    hub_of(message.app()).listeners().remove(request->event, request->id,
                                             message.caller().window_label);
    message.reply(nullptr);
}

void emit(CommandMessage& message, nlohmann::json const& args, bool to_target)
{
    auto event = read_string_arg(args, message.command(), "event");
    if (!event)
        return message.reply_error(event.error());
    if (auto fits = check_event_name_length(message.command(), *event); !fits)
        return message.reply_error(fits.error());
    if (!is_valid_event_name(*event))
        return message.reply_error(
            invalid_args_text(message.command(), "event", "not a valid event name"));
    // A missing payload is read as JSON null, so it still goes through event_payload_text and the
    // size check.
    static nlohmann::json const kNoPayload;
    auto const payload_at = args.find("payload");
    // The text is made and size-checked once, before any delivery.
    std::string const payload =
        event_payload_text(payload_at != args.end() ? *payload_at : kNoPayload);
    if (auto fits = check_event_payload(message.command(), payload); !fits)
        return message.reply_error(fits.error());
    auto& hub = hub_of(message.app());
    if (!to_target) {
        hub.deliver_from(std::nullopt, *event, payload);
        return message.reply(nullptr);
    }
    // The target is parsed with the listen request reader, given a placeholder handler of 0; only
    // its target is used.
    auto request = read_listen_request(
        nlohmann::json{{"event", *event}, {"target", args.value("target", nlohmann::json())},
                       {"handler", 0}},
        message.command());
    if (!request)
        return message.reply_error(request.error());
    // A target without a window label falls back to the broadcast path.
    if (!request->target.window_label)
        hub.deliver_from(std::nullopt, *event, payload);
    else
        hub.deliver_to(*request->target.window_label, *event, payload);
    message.reply(nullptr);
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Event);
    if (!command)
        return false;
    auto const* args = args_or_reply(message);
    // args_or_reply has already sent the error, so the message counts as handled.
    if (!args)
        return true;
    switch (*command) {
    case Command::EventListen:
        listen(message, *args);
        break;
    case Command::EventUnlisten:
        unlisten(message, *args);
        break;
    case Command::EventEmitAll:
    case Command::EventEmitTo:
        emit(message, *args, *command == Command::EventEmitTo);
        break;
    default:
        // A command of this set that has no case here is reported as not handled.
        return false;
    }
    return true;
}

void forget_page_listeners(Application const& app, std::string const& window_label)
{
    if (auto const* slot = app.try_state<EventHubSlot>())
        slot->hub->listeners().remove_window(window_label);
}

void attach_to_window(Application const& app, Window const& window)
{
    // The hooks hold the application weakly so they never keep it alive.
    std::weak_ptr<ApplicationState> weak = app.state();
    // The old page's callback ids mean nothing (or something else) to the new one.
    on_new_document(window, [weak, label = window.label()] {
        if (auto state = weak.lock())
            forget_page_listeners(Application(state), label);
    });
    window.on_event([weak, label = window.label()](WindowEvent& event) {
        if (event.kind() != WindowEvent::Kind::FocusGained
            && event.kind() != WindowEvent::Kind::FocusLost)
            return;
        auto state = weak.lock();
        if (!state)
            return;
        bool const gained = event.kind() == WindowEvent::Kind::FocusGained;
        // The event is sent as if from this window, and its payload text is already valid JSON.
        hub_of(Application(state)).deliver_from(label, kFocusEvent, gained ? "true" : "false");
    });
}

} // namespace

CommandSet event_command_set()
{
    // attach_to_window is passed as the set's window hook.
    return CommandSet{"event", handle, attach_to_window};
}

} // namespace shell
