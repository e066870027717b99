/*
 * Runs jobs on at most m_most threads that share one mutex-guarded deque: run() queues a job and
 * starts a thread only when the idle threads cannot cover the queue, serve() takes jobs from the
 * front, and the destructor joins the threads once they have emptied the queue.
 */
#include "shell/core/worker_pool.h"

#include <system_error>

namespace shell {

void WorkerPool::run(std::function<void()> job)
{
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(std::move(job));
    // Example: with 2 idle threads and 2 queued jobs, a wake-up is enough and no thread is
    // started.
    if (m_idle >= m_jobs.size() || m_threads >= m_most) {
        m_ready.notify_one();
        return;
    }
    ++m_threads;
    try {
        m_workers.emplace_back([this] { serve(); });
    } catch (std::system_error const&) {
        --m_threads;
        if (m_threads == 0) {
            m_jobs.pop_back();
            throw;
        }
        // The running threads take it in its turn.
    }
}

std::size_t WorkerPool::threads() const
{
    std::lock_guard lock(m_mutex);
    return m_threads;
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

void WorkerPool::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_ready.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        --m_idle;
        // The queue is empty here only when stopping, so a thread ends only after the queue has
        // been drained.
        if (m_jobs.empty())
            return;
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

WorkerPool& file_work_pool()
{
    static WorkerPool* const pool = new WorkerPool(4);
    return *pool;
}

} // namespace shell
