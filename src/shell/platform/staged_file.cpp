/*
 * Applies a StagedFile's writes one ticket at a time under its mutex. Each write grows the
 * in-memory contents and replaces the whole file with them.
 */
#include "shell/platform/staged_file.h"

#include "shell/platform/atomic_file.h"
#include "shell/core/picked_file.h"

namespace shell {

std::uint64_t StagedFile::take_ticket()
{
    std::lock_guard lock(m_lock);
    return m_next_ticket++;
}

Result<void> StagedFile::write(std::uint64_t ticket, std::string_view bytes)
{
    std::unique_lock lock(m_lock);
    // The wait releases the mutex until every earlier ticket has been served.
    m_turn.wait(lock, [&] { return m_serving == ticket; });
    // Every return goes through `done`, which advances the turn even on failure. A return that
    // skipped it would leave each later ticket waiting forever.
    auto done = [&](Result<void> result) {
        ++m_serving;
        m_turn.notify_all();
        return result;
    };
    // The old contents are read only at the first write. A failed read leaves m_loaded false, so
    // the next write tries again. Without append, the contents start empty, so the first write
    // truncates the file.
    if (!m_loaded && m_append) {
        // Read as a picked file: not through a link put in its place, never from a device.
        auto old = read_picked_file(m_path, kMaxBytes, MissingFile::IsEmpty);
        if (!old)
            return done(old.failure());
        m_contents = std::move(old).value();
    }
    m_loaded = true;
    // For example, 60 MiB held plus a 5 MiB write exceeds 64 MiB, so the write is refused and
    // nothing changes.
    if (m_contents.size() + bytes.size() > kMaxBytes)
        return done(Failure{"an open file holds at most " + std::to_string(kMaxBytes) + " bytes"});
    auto const before = m_contents.size();
    m_contents.append(bytes);
    auto replaced = replace_file_contents(m_path, m_contents);
    if (!replaced)
        m_contents.resize(before);
    return done(replaced);
}

} // namespace shell
