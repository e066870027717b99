#pragma once

#include <cstddef>
#include <string_view>

namespace shell {

// The longest start of `text` (valid UTF-8) that is at most `max_bytes` long and ends on a
// character boundary: a character is never cut in half.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

} // namespace shell
