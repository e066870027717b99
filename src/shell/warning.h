#pragma once

#include <string_view>

namespace shell {

// Reports a failure that nobody is waiting to hear about (a worker's job that threw, for
// instance) where the program's other warnings go. Any thread.
void warn(std::string_view text);

} // namespace shell
