/*
 * Reads an environment variable and answers nothing when it is unset or set to the empty string.
 */
#include "shell/probe/probe_setting.h"

#include <cstdlib>

namespace shell::probe {

std::optional<std::string> probe_setting(char const* name)
{
    char const* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

} // namespace shell::probe
