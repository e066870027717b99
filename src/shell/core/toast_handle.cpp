#include "shell/core/notifier.h"

namespace shell {

Result<ToastOutcome> ToastHandle::wait()
{
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_result.has_value(); });
    return *m_result;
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
    {
        std::lock_guard lock(m_mutex);
        if (m_result)
            return false;
        m_result.emplace(std::move(result));
    }
    m_settled.notify_all();
    return true;
}

} // namespace shell
