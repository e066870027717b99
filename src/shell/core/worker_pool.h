#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace shell {

// A few threads for blocking work (file writes), taking jobs in the order they were given, so
// that many waiting jobs cost queue entries instead of a thread each. Jobs that wait for
// earlier jobs (a file's writes in ticket order) cannot deadlock: whatever they wait for was
// taken before them. Threads start as the jobs need them, up to the limit; any thread.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t most_threads) : m_most(most_threads) {}
    // Runs the jobs still queued, then ends the threads.
    ~WorkerPool();
    WorkerPool(WorkerPool const&) = delete;
    WorkerPool& operator=(WorkerPool const&) = delete;

    // Throws std::system_error when no thread runs and none can be started.
    void run(std::function<void()> job);
    std::size_t threads() const;

private:
    void serve();

    std::size_t const m_most;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_workers;
    std::size_t m_threads = 0;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

// The process's pool for file writes (4 threads). Never destroyed: a write still queued at
// exit must not find its pool gone.
WorkerPool& file_work_pool();

} // namespace shell
