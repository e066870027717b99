/*
 * Checks the shared argument readers on one JSON object. Each reader accepts its own kind of value
 * and refuses other kinds, missing keys and values out of range. Each refusal starts with the same
 * "invalid args" prefix naming the key and the command. screen_coordinate turns a double into an
 * int by flooring and clamping.
 */
#include "shell/core/arg_readers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using nlohmann::json;

constexpr char kCommand[] = "kv/x/y";

std::string refusal(char const* key)
{
    return std::string("invalid args `") + key + "` for command `kv/x/y`: ";
}

TEST(ArgReaders, EachKindAcceptsItsValuesAndRefusesTheRest)
{
    // big is 2^64 − 1, which a count must refuse even though it is a whole non-negative number.
    json const args = json::parse(R"({
        "yes": true, "text": "a", "int": 7, "neg": -1, "big": 18446744073709551615,
        "frac": 2.5, "list": ["a", "b"], "mixed": ["a", 1], "none": null })");

    EXPECT_EQ(shell::read_bool_arg(args, kCommand, "yes").value(), true);
    EXPECT_EQ(shell::read_number_arg(args, kCommand, "frac").value(), 2.5);
    EXPECT_EQ(shell::read_number_arg(args, kCommand, "int").value(), 7);
    // The limit is inclusive: 7 passes with a limit of 7, and the same value is refused below with
    // a limit of 6.
    EXPECT_EQ(shell::read_count_arg(args, kCommand, "int", 7).value(), 7u);
    EXPECT_EQ(shell::read_string_list_arg(args, kCommand, "list").value(),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(shell::read_optional_string_arg(args, kCommand, "none").value());
    EXPECT_FALSE(shell::read_optional_bool_arg(args, kCommand, "absent").value());
    EXPECT_EQ(*shell::read_optional_string_arg(args, kCommand, "text").value(), "a");

    // Reduces each reader's typed result to success or failure so all refusals fit in one list.
    auto void_of = [](auto result) -> shell::Result<void> {
        if (!result)
            return result.failure();
        return {};
    };
    std::vector<std::pair<char const*, shell::Result<void>>> const refused = {
        {"text", void_of(shell::read_bool_arg(args, kCommand, "text"))},
        {"absent", void_of(shell::read_bool_arg(args, kCommand, "absent"))},
        {"text", void_of(shell::read_number_arg(args, kCommand, "text"))},
        {"int", void_of(shell::read_count_arg(args, kCommand, "int", 6))},
        {"neg", void_of(shell::read_count_arg(args, kCommand, "neg", 100))},
        {"big", void_of(shell::read_count_arg(args, kCommand, "big", 100))},
        {"frac", void_of(shell::read_count_arg(args, kCommand, "frac", 100))},
        {"mixed", void_of(shell::read_string_list_arg(args, kCommand, "mixed"))},
        {"text", void_of(shell::read_string_list_arg(args, kCommand, "text"))},
        {"int", void_of(shell::read_optional_string_arg(args, kCommand, "int"))},
        {"text", void_of(shell::read_optional_bool_arg(args, kCommand, "text"))},
    };
    for (auto const& [key, result] : refused) {
        SCOPED_TRACE(key);
        ASSERT_FALSE(result);
        // Only the prefix is fixed; the reason after it may vary.
        EXPECT_EQ(result.error().rfind(refusal(key), 0), 0u) << result.error();
    }
}

TEST(ArgReaders, ScreenCoordinatesStayInRange)
{
    // Rounds toward negative infinity (−0.5 gives −1) and clamps values outside the int range to
    // INT_MIN and INT_MAX.
    EXPECT_EQ(shell::screen_coordinate(12.9), 12);
    EXPECT_EQ(shell::screen_coordinate(-0.5), -1);
    EXPECT_EQ(shell::screen_coordinate(1e300), INT_MAX);
    EXPECT_EQ(shell::screen_coordinate(-1e300), INT_MIN);
}

} // namespace
