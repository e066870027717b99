#pragma once

#include <string_view>

namespace shell {

// The version of this web-view shell itself, which the page may ask for beside the program's.
inline constexpr std::string_view kShellVersion = "1.4.0";

} // namespace shell
