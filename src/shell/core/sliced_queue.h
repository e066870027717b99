#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>

namespace shell {

// Work that may arrive in a burst (a page that posts a thousand commands at once), run in
// its order one slice of time at a time, so that the main loop attends to everything else
// between slices. Each job has a weight (the bytes it holds); the queue refuses a job that
// would take it past its ceiling, unless it is empty, so one job of any size still runs.
// Main thread only.
class SlicedQueue {
public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<void()>;

    explicit SlicedQueue(std::size_t max_weight) : m_max_weight(max_weight) {}

    // False, keeping nothing, when the job does not fit.
    bool push(Job job, std::size_t weight);

    // Runs jobs in order until none is left or `slice` has passed since the first began (at
    // least one runs). True when some are left. A job taken out is no longer counted, even
    // when it throws (the exception goes to the caller).
    bool run_slice(Clock::duration slice, std::function<Clock::time_point()> const& now = Clock::now);

    bool empty() const { return m_jobs.empty(); }
    std::size_t weight() const { return m_weight; }

private:
    struct Entry {
        Job job;
        std::size_t weight;
    };
    std::size_t m_max_weight;
    std::size_t m_weight = 0;
    std::deque<Entry> m_jobs;
};

} // namespace shell
