#pragma once

#include "shell/core/notifier.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace shell {

// The notifier's bookkeeping, apart from the bus: which notifications of this program a server
// shows, and what the server reports about them. A server is named by its unique bus name and
// numbers its notifications itself, so a notification is the pair (server, id).
//
// Reports may overtake the answer to the call that showed the notification (they travel on
// different paths), so while a call is outstanding a report that names no known notification is
// kept, up to kMaxEarlyReports of them, and matched when the answer comes. Main thread only.
class ShownToasts {
public:
    using NotificationId = std::uint32_t;
    static constexpr std::size_t kMaxEarlyReports = 64;

    // A call to show a notification went out; its answer is outstanding.
    void call_sent();
    // The answer to one outstanding call: the server shows it under `id`. The handle to wait
    // on; when an outcome overtook the answer, it is already reported.
    std::shared_ptr<ToastHandle> call_answered(std::string const& server, NotificationId id);
    // One outstanding call ended without a notification.
    void call_failed();

    // The server's activation token for a notification that is about to report a click.
    void token_arrived(std::string const& server, NotificationId id, std::string token);
    // How a notification ended. Only the first outcome of a notification counts.
    void outcome_arrived(std::string const& server, NotificationId id, ToastOutcome outcome);

    // The server left the bus or was replaced: its notifications can report nothing any more.
    void server_gone(std::string const& server, std::string const& reason);
    // Every notification fails (the bus was lost, or the notifier ends).
    void all_gone(std::string const& reason);

    std::size_t shown_count() const { return m_shown.size(); }
    std::size_t early_count() const { return m_early.size(); }
    int calls_outstanding() const { return m_in_flight; }

private:
    using Key = std::pair<std::string, NotificationId>;
    struct Shown {
        std::shared_ptr<ToastHandle> handle;
        std::string activation_token;
    };
    struct EarlyReport {
        Key key;
        bool is_token = false;
        std::string token;     // is_token
        ToastOutcome outcome;  // !is_token
    };

    void call_ended();
    void keep_early(EarlyReport report);

    std::map<Key, Shown> m_shown;
    std::vector<EarlyReport> m_early;
    int m_in_flight = 0;
};

} // namespace shell
