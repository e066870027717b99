#pragma once

#include "shell/core/result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers for the argument kinds the shell's sets take beyond a string and a signed integer
// (command_args.h). Every refusal is the bridge's invalid-argument text for that key.
namespace shell {

Result<bool> read_bool_arg(nlohmann::json const& args, std::string_view command,
                           std::string_view key);
// A JSON number (integer or floating point) that is finite.
Result<double> read_number_arg(nlohmann::json const& args, std::string_view command,
                               std::string_view key);
// A finite number brought into the int range (a screen coordinate), rounded down.
int screen_coordinate(double value);

// An integer from 0 to max.
Result<std::uint64_t> read_count_arg(nlohmann::json const& args, std::string_view command,
                                     std::string_view key, std::uint64_t max);
Result<std::vector<std::string>> read_string_list_arg(nlohmann::json const& args,
                                                      std::string_view command,
                                                      std::string_view key);

// Optional keys: absent or null gives nothing; any other value must have the kind.
Result<std::optional<std::string>> read_optional_string_arg(nlohmann::json const& args,
                                                            std::string_view command,
                                                            std::string_view key);
Result<std::optional<bool>> read_optional_bool_arg(nlohmann::json const& args,
                                                   std::string_view command,
                                                   std::string_view key);
Result<std::optional<std::uint64_t>> read_optional_count_arg(nlohmann::json const& args,
                                                             std::string_view command,
                                                             std::string_view key,
                                                             std::uint64_t max);

bool has_value(nlohmann::json const& args, std::string_view key);

} // namespace shell
