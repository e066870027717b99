#pragma once

#include <optional>
#include <string>

namespace shell {

// The folder that holds the running executable, as UTF-8 text (bytes that are not text become
// U+FFFD), or nothing when the executable's path cannot be read.
std::optional<std::string> executable_folder_text();

} // namespace shell
