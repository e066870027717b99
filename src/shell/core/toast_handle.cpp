/*
 * Holds one notification's outcome or failure. settle stores the first result under the mutex,
 * wakes every waiting thread and calls the registered callback outside the lock. Later reports or
 * failures return false and change nothing.
 */
#include "shell/core/notifier.h"

#include <utility>

namespace shell {

Result<ToastOutcome> ToastHandle::wait()
{
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_result.has_value(); });
    return *m_result;
}

void ToastHandle::when_settled(Settled settled)
{
    std::unique_lock lock(m_mutex);
    if (!m_result) {
        m_on_settled = std::move(settled);
        return;
    }
    // Copied while locked so the callback runs with the mutex released and can itself call into
    // the handle.
    auto const result = *m_result;
    lock.unlock();
    settled(result);
}

bool ToastHandle::report(ToastOutcome outcome)
{
    return settle(std::move(outcome));
}

bool ToastHandle::fail(std::string const& reason)
{
    return settle(Failure{"failed to get notification response: " + reason});
}

bool ToastHandle::settle(Result<ToastOutcome> result)
{
    Settled settled;
    {
        std::lock_guard lock(m_mutex);
        if (m_result)
            return false;
        m_result.emplace(std::move(result));
        settled = std::exchange(m_on_settled, nullptr);
    }
    m_settled.notify_all();
    // m_result is read without the lock; settle never changes it once it is set.
    if (settled)
        settled(*m_result);
    return true;
}

} // namespace shell
