#include "shell/sets/decode_pool.h"

#include <glib.h>

#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace shell {

namespace {

struct Pool {
    std::mutex lock;
    std::deque<std::function<void()>> waiting;
    std::size_t threads = 0;
};

Pool& pool()
{
    // Never destroyed: a decoding thread may still finish while the program's statics go.
    static auto* decodes = new Pool;
    return *decodes;
}

// A decoding thread runs what waits and ends when nothing does.
void serve()
{
    auto& p = pool();
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard hold(p.lock);
            if (p.waiting.empty()) {
                --p.threads;
                return;
            }
            job = std::move(p.waiting.front());
            p.waiting.pop_front();
        }
        try {
            job();
        } catch (std::exception const& e) {
            g_warning("an image decode failed: %s", e.what());
        } catch (...) {
            g_warning("an image decode failed");
        }
    }
}

} // namespace

Result<void> run_decode(std::function<void()> job)
{
    auto& p = pool();
    std::lock_guard hold(p.lock);
    if (p.waiting.size() >= kMaxWaitingDecodes)
        return Failure{"too many images waiting to be decoded (at most "
                       + std::to_string(kMaxWaitingDecodes) + "); try again when some are done"};
    p.waiting.push_back(std::move(job));
    if (p.threads >= kDecodeThreads)
        return {};
    try {
        std::thread(serve).detach();
        ++p.threads;
    } catch (std::system_error const& e) {
        if (p.threads == 0) {
            p.waiting.pop_back();
            return Failure{std::string("cannot start decoding: ") + e.what()};
        }
    }
    return {};
}

} // namespace shell
