/*
 * Tests three small helpers. native_command_named maps a name to a NativeCommand only on an exact,
 * case-sensitive, byte-for-byte match. command_not_found_text repeats the name unchanged.
 * toast_app_id returns the given identifier unless the executable's folder looks like a
 * target/debug or target/release build folder. Each table row becomes a named test case through
 * the name-generator lambdas.
 */
#include "lib/native_command.h"
#include "lib/toast_attribution.h"
#include "shell/core/command_args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using kelvo::NativeCommand;

struct NameCase {
    char const* name;
    std::string_view command;
    std::optional<NativeCommand> matched;
};

// The embedded_nul row passes a 13-byte view, "flag_unread\0x"; a lookup that stopped at the NUL
// would match, and the row expects no match. The kv/ row shows that set commands are never native
// commands.
const NameCase kNameCases[] = {
    {"flag_unread", "flag_unread", NativeCommand::FlagUnread},
    {"send_room_notification", "send_room_notification", NativeCommand::SendRoomNotification},
    {"upper_case", "FLAG_UNREAD", std::nullopt},
    {"mixed_case", "Send_room_notification", std::nullopt},
    {"trailing_space", "flag_unread ", std::nullopt},
    {"leading_space", " flag_unread", std::nullopt},
    {"prefix_only", "flag_unrea", std::nullopt},
    {"embedded_nul", std::string_view("flag_unread\0x", 13), std::nullopt},
    {"empty", "", std::nullopt},
    {"shell_set_command", "kv/window/show", std::nullopt},
};

class NativeCommandNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(NativeCommandNameTest, MatchesOnlyTheExactName)
{
    EXPECT_EQ(kelvo::native_command_named(GetParam().command), GetParam().matched);
}

INSTANTIATE_TEST_SUITE_P(All, NativeCommandNameTest, testing::ValuesIn(kNameCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(CommandNotFound, NamesTheCommandVerbatim)
{
    // The capital letter and the trailing space are kept as given, which leaves two spaces before
    // "not found".
    EXPECT_EQ(shell::command_not_found_text("Flag_unread "), "Command Flag_unread  not found");
}

constexpr char kIdentifier[] = "com.quillarn.kelvomessenger";

struct AttributionCase {
    char const* name;
    std::optional<std::string_view> folder;
    bool attributed;
};

// Only a last component that is exactly "debug" or "release", under a component that is exactly
// "target", withholds the identifier; either slash counts as a separator. Release, debugx, a
// trailing slash, target alone and an empty folder all keep the identifier, and mytarget does not
// count as target. An unreadable path (nullopt) gets no identifier.
const AttributionCase kAttributionCases[] = {
    {"installed", "/usr/bin", true},
    {"unreadable_path", std::nullopt, false},
    {"debug_build", "/home/u/kelvo/target/debug", false},
    {"release_build", "/home/u/kelvo/target/release", false},
    {"backslashes", "C:\\src\\kelvo\\target\\release", false},
    {"mixed_slashes", "C:\\src/kelvo\\target/debug", false},
    {"folder_name_ends_in_target", "/home/u/mytarget/release", false},
    {"capital_release", "/home/u/kelvo/target/Release", true},
    {"longer_last_name", "/home/u/kelvo/target/debugx", true},
    {"trailing_slash", "/home/u/kelvo/target/debug/", true},
    {"target_alone", "/home/u/target", true},
    {"empty_folder", "", true},
};

class ToastAttributionTest : public testing::TestWithParam<AttributionCase> {};

TEST_P(ToastAttributionTest, GivesTheIdentifierOutsideDevelopmentFolders)
{
    auto const id = kelvo::toast_app_id(GetParam().folder, kIdentifier);
    if (GetParam().attributed)
        EXPECT_EQ(id, std::optional<std::string>(kIdentifier));
    else
        EXPECT_EQ(id, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(All, ToastAttributionTest, testing::ValuesIn(kAttributionCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
