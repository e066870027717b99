/*
 * Holds jobs in order, bounded by their total weight, and runs them in time-limited slices.
 */
#include "shell/core/sliced_queue.h"

namespace shell {

bool SlicedQueue::push(Job job, std::size_t weight)
{
    // Written as m_weight > max - weight so the sum is never computed and cannot wrap. An empty
    // queue accepts any weight.
    if (!m_jobs.empty() && (weight > m_max_weight || m_weight > m_max_weight - weight))
        return false;
    m_jobs.push_back({std::move(job), weight});
    m_weight += weight;
    return true;
}

bool SlicedQueue::run_slice(Clock::duration slice, std::function<Clock::time_point()> const& now)
{
    auto const start = now();
    do {
        if (m_jobs.empty())
            return false;
        auto entry = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_weight -= entry.weight;
        entry.job();
    } while (now() - start < slice);
    return !m_jobs.empty();
}

} // namespace shell
