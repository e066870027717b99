/*
 * Builds the bridge's refusal texts and reads a string or a signed 64-bit integer argument. Both
 * readers go through find_arg, which refuses a missing key or arguments that are not an object
 * with the missing-key text. They also use wrong_type, which names the kind expected and, through
 * kind_of, the kind found.
 */
#include "shell/core/command_args.h"

#include <limits>

namespace shell {

namespace {

// Maps each JSON type to the phrase used after "found". Both integer kinds read as "an integer",
// and discarded falls through to "nothing".
std::string_view kind_of(nlohmann::json const& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_float: return "a floating-point number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::binary: return "binary data";
    case nlohmann::json::value_t::discarded: break;
    }
    return "nothing";
}

// The named value, or the refusal for a missing key.
Result<nlohmann::json const*> find_arg(nlohmann::json const& args, std::string_view command,
                                       std::string_view key)
{
    // Arguments that are not an object, such as null or an array, are reported as a missing key
    // rather than as a wrong type.
    if (args.is_object()) {
        auto const found = args.find(key);
        if (found != args.end())
            return &*found;
    }
    std::string reason = "command ";
    reason.append(command).append(" missing required key ").append(key);
    return Failure{invalid_args_text(command, key, reason)};
}

Failure wrong_type(nlohmann::json const& value, std::string_view command, std::string_view key,
                   std::string_view expected)
{
    std::string reason = "expected ";
    reason.append(expected).append(", found ").append(kind_of(value));
    return Failure{invalid_args_text(command, key, reason)};
}

} // namespace

// For example, command open, key path and reason "expected a string, found null" give: invalid
// args `path` for command `open`: expected a string, found null.
std::string invalid_args_text(std::string_view command, std::string_view key,
                              std::string_view reason)
{
    std::string text = "invalid args `";
    text.append(key).append("` for command `").append(command).append("`: ").append(reason);
    return text;
}

std::string command_not_found_text(std::string_view command)
{
    std::string text = "Command ";
    text.append(command).append(" not found");
    return text;
}

Result<std::string> read_string_arg(nlohmann::json const& args, std::string_view command,
                                    std::string_view key)
{
    auto found = find_arg(args, command, key);
    if (!found)
        return found.failure();
    nlohmann::json const& value = **found;
    if (!value.is_string())
        return wrong_type(value, command, key, "a string");
    return value.get<std::string>();
}

Result<std::int64_t> read_i64_arg(nlohmann::json const& args, std::string_view command,
                                  std::string_view key)
{
    auto found = find_arg(args, command, key);
    if (!found)
        return found.failure();
    nlohmann::json const& value = **found;
    // A signed integer is taken as it is. The JSON parser stores non-negative integers as
    // unsigned, so those values go through the range check below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto const unsigned_value = value.get<std::uint64_t>();
        // For example, 9223372036854775807 passes, while 9223372036854775808 is refused with its
        // own out-of-range reason.
        if (unsigned_value <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(unsigned_value);
        std::string reason = "integer " + std::to_string(unsigned_value)
                             + " is out of the signed 64-bit range";
        return Failure{invalid_args_text(command, key, reason)};
    }
    // Floating point (even 5.0), strings and every other kind end here.
    return wrong_type(value, command, key, "a signed 64-bit integer");
}

} // namespace shell
