#pragma once

#include "shell/core/result.h"

#include <string>
#include <string_view>

namespace shell {

// Writes `bytes` to a new file beside `path`, flushes it to the disk and renames it over
// `path`, so that a failure at any step leaves the old file (or no file) rather than part of
// the new one. The new file gets the permissions a newly created file would get.
Result<void> replace_file_contents(std::string const& path, std::string_view bytes);

} // namespace shell
