#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace shell {

// The script that hands one message to the page's callback `channel` (an id from the page
// script's callback()), as a command's progress channel does.
std::string channel_script(std::int64_t channel, nlohmann::json const& message);

} // namespace shell
