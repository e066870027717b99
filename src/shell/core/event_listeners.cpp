/*
 * Checks the arguments pages send to listen and unlisten, and keeps the registry of event
 * listeners. Each listener is tagged with the window label it was added under and an id from a
 * running counter. Callers must ask may_add before add, because add itself enforces no limit.
 * Delivery picks listeners with reached_by or in_window, groups them per window label with
 * by_page, and turns each group into one script. That script hands the event name, listener id and
 * payload text from event_payload_text to the page's handlers, after check_event_payload has
 * bounded the payload's size.
 */
#include "shell/core/event_listeners.h"

#include "shell/core/command_args.h"

#include <algorithm>

namespace shell {

bool is_valid_event_name(std::string_view name)
{
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '-' || c == '/' || c == ':' || c == '_';
    });
}

Result<void> check_event_name_length(std::string_view command, std::string_view name)
{
    if (name.size() <= kMaxEventNameBytes)
        return {};
    return Failure{invalid_args_text(command, "event",
                                     "event names are at most " + std::to_string(kMaxEventNameBytes)
                                         + " bytes")};
}

Result<ListenRequest> read_listen_request(nlohmann::json const& args, std::string_view command)
{
    auto event = read_string_arg(args, command, "event");
    if (!event)
        return event.failure();
    // Length is checked before the characters, so an overlong name is reported for its length even
    // if it also holds a disallowed character.
    if (auto fits = check_event_name_length(command, *event); !fits)
        return fits.failure();
    if (!is_valid_event_name(*event))
        return Failure{invalid_args_text(command, "event",
                                         "event names hold only letters, digits, '-', '/', ':' "
                                         "and '_'")};

    ListenTarget target;
    // An absent or null target, or kind "any", leaves target.window_label empty, which reached_by
    // treats as wanting events from every window.
    if (args.contains("target") && !args["target"].is_null()) {
        auto const& given = args["target"];
        auto kind = read_string_arg(given, command, "kind");
        if (!kind)
            return kind.failure();
        if (*kind == "window") {
            auto label = read_string_arg(given, command, "label");
            if (!label)
                return label.failure();
            target.window_label = std::move(label).value();
        } else if (*kind != "any") {
            return Failure{invalid_args_text(command, "target",
                                             "unknown target kind " + *kind)};
        }
    }

    // The handler number is not interpreted here; it is stored and written back into the delivery
    // script.
    auto handler = read_i64_arg(args, command, "handler");
    if (!handler)
        return handler.failure();
    return ListenRequest{std::move(event).value(), std::move(target), *handler};
}

Result<UnlistenRequest> read_unlisten_request(nlohmann::json const& args,
                                              std::string_view command)
{
    auto event = read_string_arg(args, command, "event");
    if (!event)
        return event.failure();
    auto id = read_i64_arg(args, command, "id");
    if (!id)
        return id.failure();
    // Refused before the cast, which would otherwise turn -1 into the largest unsigned value.
    if (*id < 0)
        return Failure{invalid_args_text(command, "id", "listener ids are not negative")};
    return UnlistenRequest{std::move(event).value(), static_cast<std::uint64_t>(*id)};
}

Result<void> EventListeners::may_add(std::string_view window_label) const
{
    // Counts only listeners added under this window label, so each window label has its own
    // allowance.
    auto const held = std::count_if(m_listeners.begin(), m_listeners.end(),
                                    [&](auto const& l) { return l.window_label == window_label; });
    if (std::size_t(held) < kMaxListenersPerPage)
        return {};
    return Failure{"too many listeners: a page may hold at most "
                   + std::to_string(kMaxListenersPerPage)};
}

std::uint64_t EventListeners::add(std::string event, ListenTarget target,
                                  std::string window_label, std::int64_t handler)
{
    // Ids rise by one for each add, starting from m_next_id.
    std::uint64_t const id = m_next_id++;
    m_listeners.push_back({id, std::move(event), std::move(target), std::move(window_label),
                           handler});
    return id;
}

bool EventListeners::remove(std::string_view event, std::uint64_t id,
                            std::string_view window_label)
{
    auto found = std::find_if(m_listeners.begin(), m_listeners.end(), [&](auto const& l) {
        // All three must match, so a call under one window label cannot remove a listener added
        // under another, and a wrong event name with a right id also fails.
        return l.id == id && l.event == event && l.window_label == window_label;
    });
    if (found == m_listeners.end())
        return false;
    m_listeners.erase(found);
    return true;
}

void EventListeners::remove_window(std::string_view window_label)
{
    std::erase_if(m_listeners, [&](auto const& l) { return l.window_label == window_label; });
}

std::vector<EventListener> EventListeners::reached_by(
    std::string_view event, std::optional<std::string_view> source_window) const
{
    std::vector<EventListener> reached;
    for (auto const& listener : m_listeners) {
        if (listener.event != event)
            continue;
        // With no source window every listener on the event is reached; otherwise only untargeted
        // listeners and those targeting that window. A listener targeting "main" is skipped for an
        // event from "settings".
        bool const wants = !source_window || !listener.target.window_label
                           || *listener.target.window_label == *source_window;
        if (wants)
            reached.push_back(listener);
    }
    return reached;
}

std::vector<EventListener> EventListeners::in_window(std::string_view event,
                                                    std::string_view window_label) const
{
    std::vector<EventListener> reached;
    // Applies the target filter first and then keeps only listeners added under the same window
    // label, so the label is both the source and the receiving window.
    for (auto const& listener : reached_by(event, window_label)) {
        if (listener.window_label == window_label)
            reached.push_back(listener);
    }
    return reached;
}

std::string event_payload_text(nlohmann::json const& payload)
{
    // The replace handler turns invalid UTF-8 into U+FFFD instead of throwing, so any payload
    // yields text.
    return payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Result<void> check_event_payload(std::string_view command, std::string_view payload_text)
{
    if (payload_text.size() <= kMaxEventPayloadBytes)
        return {};
    return Failure{invalid_args_text(command, "payload",
                                     "its JSON text is " + std::to_string(payload_text.size())
                                         + " bytes, more than the "
                                         + std::to_string(kMaxEventPayloadBytes)
                                         + " an event may carry")};
}

std::map<std::string, std::vector<EventListener>, std::less<>> by_page(
    std::vector<EventListener> const& listeners)
{
    std::map<std::string, std::vector<EventListener>, std::less<>> pages;
    // The map keeps window labels in sorted order, and each window's listeners keep their order of
    // registration.
    for (auto const& listener : listeners)
        pages[listener.window_label].push_back(listener);
    return pages;
}

std::string delivery_script(std::string_view event, std::span<EventListener const> listeners,
                            std::string_view payload_text)
{
    std::string targets = "[";
    for (auto const& listener : listeners) {
        // A comma goes in only once a pair is present: handlers 7 and 9 with ids 3 and 4 give
        // [[7,3],[9,4]].
        if (targets.size() > 1)
            targets += ',';
        targets += '[' + std::to_string(listener.handler) + ',' + std::to_string(listener.id) + ']';
    }
    targets += ']';
    // JSON text is a JavaScript expression: the payload goes in as a literal, never as code.
    std::string script = "(function () { const shell = window.__KELVO_SHELL__; if (!shell) return; "
                         "const event = ";
    // The event name goes in as a quoted JSON string, dumped with the same replace handler as
    // payloads.
    script += nlohmann::json(std::string(event)).dump(-1, ' ', false,
                                                      nlohmann::json::error_handler_t::replace);
    script += "; const payload = ";
    // Inserted unchanged, so it must be JSON text such as event_payload_text returns.
    script += payload_text;
    script += "; for (const [handler, id] of ";
    script += targets;
    script += ") shell.__deliver(handler, { event, id, payload }); })();";
    return script;
}

} // namespace shell
