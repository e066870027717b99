#include "shell/updater_seams.h"

#include <cstdlib>

namespace shell {

namespace {
std::optional<std::string> env(char const* name)
{
    char const* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}
} // namespace

std::optional<std::string> test_update_endpoint()
{
    return env("KELVO_PROBE_UPDATE_ENDPOINT");
}

std::optional<std::string> test_update_ca_file()
{
    return env("KELVO_PROBE_UPDATE_CA_FILE");
}

} // namespace shell
