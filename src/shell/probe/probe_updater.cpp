/*
 * Supplies the updater's test settings from the environment through probe_setting. With a setting
 * unset, it is nothing.
 */
#include "shell/updater_seams.h"
#include "shell/probe/probe_setting.h"

#include <cstdlib>

namespace shell {

namespace {
using probe::probe_setting;
} // namespace

std::optional<std::string> test_update_endpoint()
{
    return probe_setting("KELVO_PROBE_UPDATE_ENDPOINT");
}

std::optional<std::string> test_update_ca_file()
{
    return probe_setting("KELVO_PROBE_UPDATE_CA_FILE");
}

std::optional<long> test_update_stall_seconds()
{
    auto text = probe_setting("KELVO_PROBE_UPDATE_STALL_SECONDS");
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    long const seconds = std::strtol(text->c_str(), &end, 10);
    // The whole text must be a number of at least 1: "30" gives 30, while "30s" or "0" give
    // nothing.
    if (*end != '\0' || seconds < 1)
        return std::nullopt;
    return seconds;
}

} // namespace shell
