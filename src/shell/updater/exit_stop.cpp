#include "shell/updater/exit_stop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace shell::updater {

namespace {

struct Workers {
    std::atomic<bool> ending = false;
    std::mutex mutex;
    std::condition_variable gone;
    int running = 0;
};

// Never destroyed: workers may still count themselves out while exit() destroys the statics.
Workers& workers()
{
    static Workers* const instance = new Workers;
    return *instance;
}

} // namespace

CountedWorker::CountedWorker()
{
    std::lock_guard lock(workers().mutex);
    ++workers().running;
}

CountedWorker::~CountedWorker()
{
    auto& w = workers();
    std::lock_guard lock(w.mutex);
    if (--w.running == 0)
        w.gone.notify_all();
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
        });
        return true;
    }();
    (void)installed;
}

} // namespace shell::updater
