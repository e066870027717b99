#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace kelvo {

// {"endpoints": [<update description URL>], "pubkey": <minisign public key, base64>}, in
// that member order.
nlohmann::ordered_json make_updater_settings(std::string const& server_url,
                                             std::string const& pubkey);

} // namespace kelvo
