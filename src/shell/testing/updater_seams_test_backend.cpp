#include "shell/updater_seams.h"

// The test backend's updater asks only the configured endpoint, as a product build does.
namespace shell {

std::optional<std::string> test_update_endpoint()
{
    return std::nullopt;
}

std::optional<std::string> test_update_ca_file()
{
    return std::nullopt;
}

std::optional<long> test_update_stall_seconds()
{
    return std::nullopt;
}

} // namespace shell
