#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace shell::updater {

// The updater's worker threads, counted so that the program's exit can cut their transfers
// short and wait for them: a thread still inside a TLS transfer, or still in its own
// thread-exit clean-up of the TLS library, when exit() tears that library down would crash the
// ending program. A worker's body holds one from its start to its end.
class CountedWorker {
public:
    explicit CountedWorker(std::shared_ptr<std::atomic<bool>> body_done);
    ~CountedWorker();
    CountedWorker(CountedWorker const&) = delete;
    CountedWorker& operator=(CountedWorker const&) = delete;

private:
    std::shared_ptr<std::atomic<bool>> m_body_done;
};

// Keeps a started worker's thread, to be joined once its body is done: when the next one is
// kept, and at exit. Only a join tells that a thread has ended, exit clean-up and all.
void keep_worker(std::thread thread, std::shared_ptr<std::atomic<bool>> body_done);

// Whether the program is ending: a transfer that sees it stops.
bool updater_ending();

// Once, on the main thread after the transfer library is set up: at exit, transfers stop and
// the exit waits (a few seconds at most) for the counted workers to end.
void stop_workers_at_exit();

} // namespace shell::updater
