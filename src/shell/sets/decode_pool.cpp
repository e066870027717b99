#include "shell/sets/decode_pool.h"

#include "shell/core/worker_pool.h"
#include "shell/warning.h"

#include <atomic>
#include <exception>
#include <string>
#include <system_error>

namespace shell {

namespace {

WorkerPool& pool()
{
    // Never destroyed: a decoding thread may still finish while the program's statics go.
    static auto* decodes = new WorkerPool(kDecodeThreads);
    return *decodes;
}

// Asked and not yet begun, counted apart from the pool so that a flood is refused at once.
std::atomic<std::size_t> waiting{0};

} // namespace

Result<void> run_decode(std::function<void()> job)
{
    if (waiting.fetch_add(1) >= kMaxWaitingDecodes) {
        --waiting;
        return Failure{"too many images waiting to be decoded (at most "
                       + std::to_string(kMaxWaitingDecodes) + "); try again when some are done"};
    }
    try {
        pool().run([job = std::move(job)] {
            --waiting;
            try {
                job();
            } catch (std::exception const& e) {
                warn(std::string("an image decode failed: ") + e.what());
            } catch (...) {
                warn("an image decode failed");
            }
        });
    } catch (std::system_error const& e) {
        --waiting;
        return Failure{std::string("cannot start decoding: ") + e.what()};
    }
    return {};
}

} // namespace shell
