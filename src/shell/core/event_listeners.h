#pragma once

#include "shell/core/result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Which events a listener wants: from anywhere, or only those of one window.
struct ListenTarget {
    std::optional<std::string> window_label;  // none: any source
};

// One listener registered by a page: the window whose page registered it (where it is
// delivered) and the page's callback id that receives it.
struct EventListener {
    std::uint64_t id = 0;
    std::string event;
    ListenTarget target;
    std::string window_label;
    std::int64_t handler = 0;
};

// Event names are plain words so that they can travel into the page's script safely.
bool is_valid_event_name(std::string_view name);

// Names are short, so that what listeners hold and every delivery carries stays small.
inline constexpr std::size_t kMaxEventNameBytes = 256;
// Refuses a longer name as an invalid `event` of the command.
Result<void> check_event_name_length(std::string_view command, std::string_view name);

// The arguments of the event set's listen command: { event, target, handler }.
struct ListenRequest {
    std::string event;
    ListenTarget target;
    std::int64_t handler = 0;
};
Result<ListenRequest> read_listen_request(nlohmann::json const& args, std::string_view command);

struct UnlistenRequest {
    std::string event;
    std::uint64_t id = 0;
};
Result<UnlistenRequest> read_unlisten_request(nlohmann::json const& args,
                                              std::string_view command);

// What one page may hold and one event may carry: enough for any page of the program, and a
// bound on what a single delivery may cost the main loop (a hundred of the largest events,
// sent at once to every listener, must not hold it long).
inline constexpr std::size_t kMaxListenersPerPage = 256;
inline constexpr std::size_t kMaxEventPayloadBytes = 64 * 1024;  // of JSON text

// Main thread only, like the bridge it serves.
class EventListeners {
public:
    // Refused once the page already holds kMaxListenersPerPage listeners; the text is the
    // answer to the page.
    Result<void> may_add(std::string_view window_label) const;
    std::uint64_t add(std::string event, ListenTarget target, std::string window_label,
                      std::int64_t handler);
    // False when no such listener (or it belongs to another page) exists.
    bool remove(std::string_view event, std::uint64_t id, std::string_view window_label);
    // Every listener of a page, when its document goes away.
    void remove_window(std::string_view window_label);

    // The listeners an event reaches: one sent to everything reaches every listener of that
    // name; one from a window reaches those listening to any source or to that window.
    std::vector<EventListener> reached_by(std::string_view event,
                                          std::optional<std::string_view> source_window) const;

    // An event sent to one window reaches only the listeners of that window's page (those
    // listening to any source or to that window).
    std::vector<EventListener> in_window(std::string_view event,
                                         std::string_view window_label) const;

private:
    std::uint64_t m_next_id = 1;
    std::vector<EventListener> m_listeners;
};

// The payload of one event as JSON text, made once per delivery; invalid UTF-8 is replaced.
std::string event_payload_text(nlohmann::json const& payload);

// Refuses a payload text above kMaxEventPayloadBytes, as an invalid `payload` of the command.
Result<void> check_event_payload(std::string_view command, std::string_view payload_text);

// The listeners an event reaches, by the window whose page holds them, in their order.
std::map<std::string, std::vector<EventListener>, std::less<>> by_page(
    std::vector<EventListener> const& listeners);

// The one script that hands an event to all its listeners in one page: the payload's text is
// in it once, as a literal, and each listener gets the same value.
std::string delivery_script(std::string_view event, std::span<EventListener const> listeners,
                            std::string_view payload_text);

} // namespace shell
