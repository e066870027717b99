#pragma once

#include <string_view>

namespace shell {

// Whether a test asked this start-up step to fail ("context", "window", "setup"), through
// KELVO_PROBE_FAULT in a test build. A product build never injects anything.
bool fault_injected(std::string_view step);

} // namespace shell
