#pragma once

#include "shell/core/result.h"

#include <cstddef>
#include <functional>

namespace shell {

// Image decoding runs on at most this many threads of the whole program; more decodes wait
// their turn, since each may briefly need several bytes of memory per pixel.
inline constexpr std::size_t kDecodeThreads = 2;
// Decodes waiting for a thread; one more is refused, so that a flood of asks holds no more.
inline constexpr std::size_t kMaxWaitingDecodes = 64;

// Runs `job` on a decoding thread, in the order asked. Fails when too many wait already or
// no thread can be started. A job that throws is dropped. Safe from any thread.
Result<void> run_decode(std::function<void()> job);

} // namespace shell
