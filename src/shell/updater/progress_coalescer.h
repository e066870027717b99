#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace shell::updater {

// Gathers the received pieces of a download into few progress reports: a report goes out only
// once both enough bytes and enough time have passed since the last one, so a server sending
// one byte at a time cannot make one report (and one message to the page) per byte.
class ProgressCoalescer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint64_t kMinBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kMinInterval{50};

    explicit ProgressCoalescer(Clock::time_point start) : m_last(start) {}

    // Counts a piece; answers the bytes to report now, if a report is due.
    std::optional<std::uint64_t> add(std::uint64_t bytes, Clock::time_point now);
    // The bytes not reported yet (at the end of the download), if any.
    std::optional<std::uint64_t> flush();

private:
    Clock::time_point m_last;
    std::uint64_t m_pending = 0;
};

} // namespace shell::updater
