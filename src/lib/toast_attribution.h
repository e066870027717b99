#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// Which application id a notification carries. A program run from a development build folder
// (the executable's folder ends with "target/debug" or "target/release", any backslashes read
// as slashes) is not the installed application, so it gets none and the notification falls
// back to the system's default attribution; so does a program whose folder cannot be read.
std::optional<std::string> toast_app_id(std::optional<std::string_view> executable_folder,
                                        std::string_view identifier);

} // namespace kelvo
