/*
 * Both limits must be met: a piece that arrives after 50 ms with only 1000 bytes pending still
 * waits for 64 KiB, and flush hands over whatever remains.
 */
#include "shell/updater/progress_coalescer.h"

namespace shell::updater {

std::optional<std::uint64_t> ProgressCoalescer::add(std::uint64_t bytes, Clock::time_point now)
{
    m_pending += bytes;
    if (m_pending < kMinBytes || now - m_last < kMinInterval)
        return std::nullopt;
    m_last = now;
    return flush();
}

std::optional<std::uint64_t> ProgressCoalescer::flush()
{
    if (m_pending == 0)
        return std::nullopt;
    auto const due = m_pending;
    m_pending = 0;
    return due;
}

} // namespace shell::updater
