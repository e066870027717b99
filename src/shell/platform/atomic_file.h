#pragma once

#include "shell/core/result.h"

#include <string>
#include <string_view>

namespace shell {

// Writes `bytes` to a new file beside `path`, flushes it to the disk and renames it over
// `path`, so that a failure at any step leaves the old file (or no file) rather than part of
// the new one. The folder is opened once, without following a link in its place, and every
// step works inside that folder, so a folder swapped for a link meanwhile is never written
// into. The temporary file has a short name of its own (any name the folder takes can be
// saved). An existing file's permission bits are kept; a new file gets those a newly created
// file would get.
Result<void> replace_file_contents(std::string const& path, std::string_view bytes);

// Stands for one write in progress: while any exists, the program's end (std::exit, as quit and
// restart do) waits, so that no write is cut short and no temporary file is left behind.
class PendingWrite {
public:
    PendingWrite();
    ~PendingWrite();
    PendingWrite(PendingWrite&& other) noexcept;
    PendingWrite(PendingWrite const&) = delete;
    PendingWrite& operator=(PendingWrite const&) = delete;
    PendingWrite& operator=(PendingWrite&&) = delete;

private:
    bool m_held = true;
};

// Blocks until no PendingWrite is left. Runs at the program's end by itself (registered with
// atexit at the first PendingWrite).
void finish_pending_writes();

} // namespace shell
