// Reading a message's named arguments: the text is read once, within a fixed nesting depth,
// and a refusal carries the reader's own reason to the page.

#include "lib/native_commands.h"
#include "shell/command_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using shell::CommandMessage;

// Wraps `inner` in `levels` pairs of square brackets, so the value is `levels` arrays deep; for
// example, nested(2) gives "[[0]]".
std::string nested(int levels, std::string const& inner = "0")
{
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

// The arguments object holds the nested value, so it is one level more.
std::string args_holding(int levels)
{
    // The nested value sits under a key the other tests never look at, so any refusal for this
    // text comes from its depth alone.
    return R"({"title":"a","body":"b","roomId":1,"ignored":)" + nested(levels) + "}";
}

// Opens `levels` objects, each with {"a":, then closes them all; deep_objects(2) gives
// {"a":{"a":0}}. This checks that depth is counted on objects as well as on arrays.
std::string deep_objects(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"a":)";
    return text + "0" + std::string(levels, '}');
}

struct ArgsCase {
    char const* name;
    std::string text;
    char const* refusal;  // what the refusal holds, or nullptr when the text is read
};

// args_holding(n) adds one object level around n arrays, so kMaxArgumentDepth - 1 arrays sits
// exactly at the limit and must read, while kMaxArgumentDepth arrays is one level over. The
// refusal text names 128, so these rows also expect kMaxArgumentDepth to be 128. The 20000
// brackets inside quotes are string text, not nesting, so they must read.
const ArgsCase kArgsCases[] = {
    {"at_the_limit", args_holding(shell::kMaxArgumentDepth - 1), nullptr},
    {"one_level_too_deep", args_holding(shell::kMaxArgumentDepth), "nested deeper than 128 levels"},
    {"twenty_thousand_levels", args_holding(20000), "nested deeper than 128 levels"},
    {"deep_objects", deep_objects(20000), "nested deeper than 128 levels"},
    {"brackets_inside_text", R"({"a":")" + std::string(20000, '[') + R"("})", nullptr},
    {"lone_high_surrogate", R"({"title":"\ud800","body":"b","roomId":1})", "surrogate"},
    {"lone_low_surrogate", R"({"title":"\udc00","body":"b","roomId":1})", "surrogate"},
    {"not_json", "{title:", "syntax error"},
    {"an_array", "[1]", "not a JSON object"},
};

class MessageArgsTest : public testing::TestWithParam<ArgsCase> {};

TEST_P(MessageArgsTest, ReadsWithinTheDepthOrSaysWhyNot)
{
    auto const& c = GetParam();
    // The message gets a null application and a default caller, so args() is tested on the text
    // alone.
    CommandMessage message(shell::Application(nullptr), "c", c.text, {},
                           [](shell::CommandReply) {});
    auto args = message.args();
    if (!c.refusal) {
        EXPECT_TRUE(args.ok()) << args.error();
        return;
    }
    ASSERT_FALSE(args.ok());
    // Every refusal must begin with the prefix naming command `c` and must then contain the case's
    // own reason, so the reader's wording reaches the page unchanged.
    EXPECT_TRUE(args.error().starts_with("invalid args for command `c`: ")) << args.error();
    EXPECT_NE(args.error().find(c.refusal), std::string::npos) << args.error();
}

INSTANTIATE_TEST_SUITE_P(All, MessageArgsTest, testing::ValuesIn(kArgsCases),
                         [](auto const& info) { return std::string(info.param.name); });

// Calling args() twice must hand back the same object; comparing addresses shows the text is read
// once and then lent out, not read again on each call.
TEST(MessageArgs, AreReadOnceAndLentOut)
{
    CommandMessage message(shell::Application(nullptr), "c", R"({"a":1})", {},
                           [](shell::CommandReply) {});
    auto first = message.args();
    auto second = message.args();
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(&*first, &*second);
}

// The application's own command answers with the reader's reason, not with "missing title".
struct NotificationCase {
    char const* name;
    std::string text;
    char const* refusal;
};

const NotificationCase kNotificationCases[] = {
    {"lone_surrogate", R"({"title":"\ud83d","body":"b","roomId":1})", "surrogate"},
    {"deep_ignored_key", args_holding(20000), "nested deeper than 128 levels"},
    {"invalid_text", R"({"title":"a",)", "syntax error"},
};

class NotificationArgsTest : public testing::TestWithParam<NotificationCase> {};

// Runs the real send_room_notification command through dispatch_native_command. The reply callback
// keeps the text of any CommandError, and the command must be recognised and must answer with an
// error.
TEST_P(NotificationArgsTest, AnswersTheReadersReason)
{
    std::optional<std::string> error;
    CommandMessage message(shell::Application(nullptr), "send_room_notification",
                           GetParam().text, {}, [&error](shell::CommandReply reply) {
                               if (auto const* e = std::get_if<shell::CommandError>(&reply))
                                   error = e->text;
                           });
    ASSERT_TRUE(kelvo::dispatch_native_command(message));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(GetParam().refusal), std::string::npos) << *error;
    // The error must carry the reader's reason and must not turn into a missing-key message, which
    // would hide why the text was refused.
    EXPECT_EQ(error->find("missing required key"), std::string::npos) << *error;
}

INSTANTIATE_TEST_SUITE_P(All, NotificationArgsTest, testing::ValuesIn(kNotificationCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
