#pragma once

#include "shell/core/result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// Reading one named argument of a command from the JSON object the page sent. A refusal is the
// bridge's invalid-argument text: "invalid args `key` for command `name`: " + the reason; for a
// missing key the reason is "command " + name + " missing required key " + key.
Result<std::string> read_string_arg(nlohmann::json const& args, std::string_view command,
                                    std::string_view key);

// Only a JSON number written as an integer within the signed 64-bit range is accepted: the
// reader holds fractions and exponents (even 5.0) as floating point, and those are refused.
Result<std::int64_t> read_i64_arg(nlohmann::json const& args, std::string_view command,
                                  std::string_view key);

std::string invalid_args_text(std::string_view command, std::string_view key,
                              std::string_view reason);

// The bridge's answer for a name no handler knows.
std::string command_not_found_text(std::string_view command);

} // namespace shell
