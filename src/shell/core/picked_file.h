#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace shell {

// What reading a missing file answers.
enum class MissingFile { Fails, IsEmpty };

// Asked with the file's size before its bytes are read; a failure stops the read with it.
using ReadAdmission = std::function<Result<void>(std::uint64_t size)>;

// Reads a file the user picked. The path itself is opened, never what a symbolic link in its
// place points to (the link may have been put there since, by someone else), and only a
// regular file is read: a device or a pipe there is refused, and opening it never waits. At
// most `max_bytes` are read; a larger file is refused.
Result<std::string> read_picked_file(std::string const& path, std::uint64_t max_bytes,
                                     MissingFile missing = MissingFile::Fails,
                                     ReadAdmission const& admit = {});

} // namespace shell
