#include "shell/updater/exit_stop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace shell::updater {

namespace {

struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> body_done;
};

struct Workers {
    std::atomic<bool> ending = false;
    std::mutex mutex;
    std::condition_variable gone;
    int running = 0;
    // Joined, not detached: a body that has returned may still be running its thread's exit
    // clean-up.
    std::vector<Worker> threads;
};

// Never destroyed: workers may still count themselves out while exit() destroys the statics.
Workers& workers()
{
    static Workers* const instance = new Workers;
    return *instance;
}

void join_finished(std::vector<Worker>& threads)
{
    std::erase_if(threads, [](Worker& worker) {
        if (!worker.body_done->load())
            return false;
        if (worker.thread.get_id() == std::this_thread::get_id())
            worker.thread.detach();
        else
            worker.thread.join();
        return true;
    });
}

} // namespace

CountedWorker::CountedWorker(std::shared_ptr<std::atomic<bool>> body_done)
    : m_body_done(std::move(body_done))
{
    std::lock_guard lock(workers().mutex);
    ++workers().running;
}

CountedWorker::~CountedWorker()
{
    auto& w = workers();
    std::lock_guard lock(w.mutex);
    m_body_done->store(true);
    if (--w.running == 0)
        w.gone.notify_all();
}

void keep_worker(std::thread thread, std::shared_ptr<std::atomic<bool>> body_done)
{
    auto& w = workers();
    std::lock_guard lock(w.mutex);
    join_finished(w.threads);
    w.threads.push_back(Worker{std::move(thread), std::move(body_done)});
}

bool updater_ending()
{
    return workers().ending.load();
}

void stop_workers_at_exit()
{
    static bool const installed = [] {
        std::atexit([] {
            auto& w = workers();
            w.ending = true;
            std::unique_lock lock(w.mutex);
            w.gone.wait_for(lock, std::chrono::seconds(5), [&] { return w.running == 0; });
            // A worker still inside its body after the wait is left to the process's end.
            join_finished(w.threads);
            for (auto& worker : w.threads)
                worker.thread.detach();
            w.threads.clear();
        });
        return true;
    }();
    (void)installed;
}

} // namespace shell::updater
