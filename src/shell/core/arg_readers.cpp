/*
 * Reads single named arguments out of the page's JSON argument object, and each reader returns
 * either the value or a Failure that carries the bridge's invalid-argument text. The private find
 * looks a key up only when the arguments are an object, so arguments that are not an object read
 * as every key missing. missing and wrong build the two refusal texts. Each optional reader first
 * asks has_value, which treats an absent key and a JSON null alike as nothing. Otherwise it hands
 * over to the required reader of the same kind, so a present value of the wrong kind is still
 * refused.
 */
#include "shell/core/arg_readers.h"

#include "shell/core/command_args.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace shell {

namespace {

// Gives the same reason read_string_arg gives for a missing key, so every reader refuses an absent
// key in the same words.
Failure missing(std::string_view command, std::string_view key)
{
    std::string reason = "command ";
    reason.append(command).append(" missing required key ").append(key);
    return Failure{invalid_args_text(command, key, reason)};
}

// The reason names only the kind expected and not the kind found, unlike the reasons built in
// command_args.cpp.
Failure wrong(std::string_view command, std::string_view key, std::string_view expected)
{
    return Failure{invalid_args_text(command, key, std::string("expected ").append(expected))};
}

// Returns null both for a missing key and for arguments that are not an object, such as an array.
nlohmann::json const* find(nlohmann::json const& args, std::string_view key)
{
    if (!args.is_object())
        return nullptr;
    auto found = args.find(key);
    return found == args.end() ? nullptr : &*found;
}

} // namespace

// Clamping before floor keeps the result inside int, so the conversion is defined. For example,
// 3e10 becomes 2147483647 and -2.5 becomes -3.
int screen_coordinate(double value)
{
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return int(std::floor(std::clamp(value, low, high)));
}

bool has_value(nlohmann::json const& args, std::string_view key)
{
    auto const* value = find(args, key);
    return value && !value->is_null();
}

Result<bool> read_bool_arg(nlohmann::json const& args, std::string_view command,
                           std::string_view key)
{
    auto const* value = find(args, key);
    if (!value)
        return missing(command, key);
    if (!value->is_boolean())
        return wrong(command, key, "a boolean");
    return value->get<bool>();
}

Result<double> read_number_arg(nlohmann::json const& args, std::string_view command,
                               std::string_view key)
{
    auto const* value = find(args, key);
    if (!value)
        return missing(command, key);
    if (!value->is_number())
        return wrong(command, key, "a number");
    // get<double> converts integer JSON as well, so 5 and 5.0 both read as 5.0. The finite check
    // refuses an infinite or NaN double that a json value may hold.
    double const number = value->get<double>();
    if (!std::isfinite(number))
        return wrong(command, key, "a finite number");
    return number;
}

Result<std::uint64_t> read_count_arg(nlohmann::json const& args, std::string_view command,
                                     std::string_view key, std::uint64_t max)
{
    auto const* value = find(args, key);
    if (!value)
        return missing(command, key);
    // The expected text names the range: max 100 gives "an integer from 0 to 100", and that text
    // serves both a non-integer and an integer out of range.
    std::string const expected = "an integer from 0 to " + std::to_string(max);
    if (!value->is_number_integer())
        return wrong(command, key, expected);
    // Unsigned and signed integers are read apart so that neither conversion wraps. A signed -1 is
    // refused rather than becoming a huge unsigned number.
    if (value->is_number_unsigned()) {
        auto const n = value->get<std::uint64_t>();
        if (n <= max)
            return n;
    } else if (auto const n = value->get<std::int64_t>(); n >= 0 && std::uint64_t(n) <= max) {
        return std::uint64_t(n);
    }
    return wrong(command, key, expected);
}

Result<std::vector<std::string>> read_string_list_arg(nlohmann::json const& args,
                                                      std::string_view command,
                                                      std::string_view key)
{
    auto const* value = find(args, key);
    if (!value)
        return missing(command, key);
    if (!value->is_array())
        return wrong(command, key, "an array of strings");
    std::vector<std::string> list;
    // A single element that is not a string refuses the whole list. An empty array gives an empty
    // list.
    for (auto const& element : *value) {
        if (!element.is_string())
            return wrong(command, key, "an array of strings");
        list.push_back(element.get<std::string>());
    }
    return list;
}

Result<std::optional<std::string>> read_optional_string_arg(nlohmann::json const& args,
                                                            std::string_view command,
                                                            std::string_view key)
{
    // An absent or null key succeeds with an empty optional, so this path never fails.
    if (!has_value(args, key))
        return std::optional<std::string>();
    // The required reader's failure is passed on unchanged, wrapped in the optional result type.
    // The two readers below do the same.
    auto read = read_string_arg(args, command, key);
    if (!read)
        return read.failure();
    return std::optional<std::string>(std::move(read).value());
}

Result<std::optional<bool>> read_optional_bool_arg(nlohmann::json const& args,
                                                   std::string_view command,
                                                   std::string_view key)
{
    if (!has_value(args, key))
        return std::optional<bool>();
    auto read = read_bool_arg(args, command, key);
    if (!read)
        return read.failure();
    return std::optional<bool>(read.value());
}

Result<std::optional<std::uint64_t>> read_optional_count_arg(nlohmann::json const& args,
                                                             std::string_view command,
                                                             std::string_view key,
                                                             std::uint64_t max)
{
    if (!has_value(args, key))
        return std::optional<std::uint64_t>();
    auto read = read_count_arg(args, command, key, max);
    if (!read)
        return read.failure();
    return std::optional<std::uint64_t>(read.value());
}

} // namespace shell
