#pragma once

#include <optional>
#include <string>

namespace shell::probe {

// A seam's setting from the environment the tests start the program in; unset and empty are
// alike, so that a test can turn a seam off by clearing its variable.
std::optional<std::string> probe_setting(char const* name);

} // namespace shell::probe
