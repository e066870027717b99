#pragma once

#include <string>

namespace shell {

// The process's current folder, absolute, in the file system's encoding.
std::string working_folder();

} // namespace shell
