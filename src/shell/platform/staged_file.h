#pragma once

#include "shell/core/result.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace shell {

// A file the page opened for writing. Every write replaces the file whole, by the same
// atomic steps as a whole-file write, with everything written through this handle so far (after
// the old contents when it was opened to append): the file on the disk is never part-written.
// Writes are applied in the order their tickets were taken, whatever thread applies them.
class StagedFile {
public:
    static constexpr std::size_t kMaxBytes = 64u * 1024 * 1024;

    StagedFile(std::string path, bool append) : m_path(std::move(path)), m_append(append) {}

    std::string const& path() const { return m_path; }

    // Taken on the thread that receives the writes, in their order.
    std::uint64_t take_ticket();
    // Waits for the ticket's turn, then appends and replaces the file. A failed write leaves
    // the handle's contents as they were before it.
    Result<void> write(std::uint64_t ticket, std::string_view bytes);

private:
    std::string const m_path;
    bool const m_append;
    std::mutex m_lock;
    std::condition_variable m_turn;
    std::uint64_t m_next_ticket = 0;
    std::uint64_t m_serving = 0;
    bool m_loaded = false;
    std::string m_contents;
};

} // namespace shell
