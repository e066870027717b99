/*
 * Builds the updater settings; ordered_json keeps the members in insertion order, endpoints first.
 */
#include "config/updater_settings.h"

namespace kelvo {

nlohmann::ordered_json make_updater_settings(std::string const& server_url, std::string const& pubkey)
{
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    // A server_url of "S" gives "S/updates/latest.json".
    settings["endpoints"] = nlohmann::ordered_json::array({server_url + "/updates/latest.json"});
    settings["pubkey"] = pubkey;
    return settings;
}

} // namespace kelvo
