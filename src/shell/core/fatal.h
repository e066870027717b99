#pragma once

#include <string_view>

namespace shell {

inline constexpr int kFatalExitCode = 101;

// Writes the report (and a line break) to standard error and ends the process at once with
// exit code 101, without clean-up: for failures that leave nothing worth tidying.
[[noreturn]] void fatal_exit(std::string_view report) noexcept;

} // namespace shell
