#pragma once

namespace shell::updater {

// The updater's worker threads, counted so that the program's exit can cut their transfers
// short and wait for them: a thread still inside a TLS transfer when exit() tears the TLS
// library down would crash the ending program.
class CountedWorker {
public:
    CountedWorker();
    ~CountedWorker();
    CountedWorker(CountedWorker const&) = delete;
    CountedWorker& operator=(CountedWorker const&) = delete;
};

// Whether the program is ending: a transfer that sees it stops.
bool updater_ending();

// Once, on the main thread after the transfer library is set up: at exit, transfers stop and
// the exit waits (a few seconds at most) for the counted workers to end.
void stop_workers_at_exit();

} // namespace shell::updater
