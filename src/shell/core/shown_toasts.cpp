#include "shell/core/shown_toasts.h"

#include <algorithm>

namespace shell {

void ShownToasts::call_sent()
{
    ++m_in_flight;
}

std::shared_ptr<ToastHandle> ShownToasts::call_answered(std::string const& server,
                                                        NotificationId id)
{
    Key const key{server, id};
    Shown shown{std::make_shared<ToastHandle>(), {}};
    bool settled = false;
    for (auto& early : m_early) {
        if (early.key != key || settled)
            continue;
        if (early.is_token) {
            shown.activation_token = early.token;
        } else {
            if (early.outcome.activation_token.empty())
                early.outcome.activation_token = shown.activation_token;
            settled = shown.handle->report(std::move(early.outcome));
        }
    }
    auto handle = shown.handle;
    if (!settled)
        m_shown.insert_or_assign(key, std::move(shown));
    call_ended();
    return handle;
}

void ShownToasts::call_failed()
{
    call_ended();
}

void ShownToasts::call_ended()
{
    if (m_in_flight > 0)
        --m_in_flight;
    // With no answer outstanding, nothing can claim a report that is not matched yet.
    if (m_in_flight == 0)
        m_early.clear();
}

void ShownToasts::token_arrived(std::string const& server, NotificationId id, std::string token)
{
    auto found = m_shown.find(Key{server, id});
    if (found != m_shown.end()) {
        found->second.activation_token = std::move(token);
        return;
    }
    keep_early({Key{server, id}, true, std::move(token), {}});
}

void ShownToasts::outcome_arrived(std::string const& server, NotificationId id,
                                  ToastOutcome outcome)
{
    auto found = m_shown.find(Key{server, id});
    if (found == m_shown.end()) {
        keep_early({Key{server, id}, false, {}, std::move(outcome)});
        return;
    }
    // One outcome per notification: whatever the server says afterwards is not ours.
    auto shown = std::move(found->second);
    m_shown.erase(found);
    if (outcome.activation_token.empty())
        outcome.activation_token = std::move(shown.activation_token);
    shown.handle->report(std::move(outcome));
}

void ShownToasts::keep_early(EarlyReport report)
{
    if (m_in_flight == 0)
        return;  // not ours: nothing of ours is on its way
    // A busy desktop reports other programs' notifications too; the oldest are the least
    // likely to be claimed.
    if (m_early.size() >= kMaxEarlyReports)
        m_early.erase(m_early.begin());
    m_early.push_back(std::move(report));
}

void ShownToasts::server_gone(std::string const& server, std::string const& reason)
{
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it->first.first == server) {
            it->second.handle->fail(reason);
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_early, [&](EarlyReport const& early) { return early.key.first == server; });
}

void ShownToasts::all_gone(std::string const& reason)
{
    auto shown = std::exchange(m_shown, {});
    for (auto& [key, entry] : shown)
        entry.handle->fail(reason);
    // Calls still outstanding end on their own, each with its answer or failure.
    m_early.clear();
}

} // namespace shell
