// Routing of the page's commands, and the one answer every message gets.

#include "config/permission_table.h"
#include "shell/command_message.h"
#include "shell/app/command_router.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using shell::CommandMessage;

// Collects every reply a message sends. only_error gives the text only when exactly one reply came
// and it was an error, so a second reply or a success shows as empty.
struct Answers {
    std::vector<shell::CommandReply> replies;
    std::optional<std::string> only_error() const
    {
        if (replies.size() != 1 || !std::holds_alternative<shell::CommandError>(replies[0]))
            return std::nullopt;
        return std::get<shell::CommandError>(replies[0]).text;
    }
};

// The reply callback holds answers by reference, so answers must outlive the message, whose end
// can itself send a reply.
CommandMessage message_to(std::string command, Answers& answers)
{
    return CommandMessage(shell::Application(nullptr), std::move(command), "{}",
                          shell::CommandCaller{"main", "main", "kelvo://app", true},
                          [&answers](shell::CommandReply reply) { answers.replies.push_back(std::move(reply)); });
}

shell::CommandHandler answering(char const* name, nlohmann::json value)
{
    return [name, value](CommandMessage& message) {
        if (message.command() != name)
            return false;
        message.reply(value);
        return true;
    };
}

// Registers one set, window, that answers only kv/window/show, and an application handler that
// throws on boom and answers flag_unread. Any other command is left unhandled.
shell::CommandRoutes routes()
{
    shell::CommandRoutes routes;
    routes.sets.push_back({"window", answering("kv/window/show", nullptr)});
    routes.app_handler = [](CommandMessage& message) {
        if (message.command() == "boom")
            throw std::runtime_error("broken");
        return answering("flag_unread", nullptr)(message);
    };
    return routes;
}

struct NotFoundCase {
    char const* name;
    char const* command;
};

// With an empty permission table each of these still answers not found rather than not allowed.
// This covers set commands that are unknown or malformed, and application names that match only in
// part.
constexpr NotFoundCase kNotFoundCases[] = {
    {"unknown_app_command", "unknown"},
    {"case_differs", "Flag_unread"},
    {"trailing_space", "flag_unread "},
    {"unknown_set", "kv/nosuchset/show"},
    {"set_without_command", "kv/window"},
    {"set_with_empty_command", "kv/window/"},
    {"empty_set_name", "kv//show"},
};

class CommandNotFoundTest : public testing::TestWithParam<NotFoundCase> {};

TEST_P(CommandNotFoundTest, AnswersNotFoundOnce)
{
    Answers answers;
    auto message = message_to(GetParam().command, answers);
    shell::route_command(routes(), kelvo::PermissionTable{}, message);
    EXPECT_EQ(answers.only_error(), "Command " + std::string(GetParam().command) + " not found");
}

INSTANTIATE_TEST_SUITE_P(All, CommandNotFoundTest, testing::ValuesIn(kNotFoundCases),
                         [](auto const& info) { return std::string(info.param.name); });

// Against the program's own grants: whether a set is present in this shell must not show
// through to a caller who may not use it.
struct RefusalCase {
    char const* name;
    char const* command;
    char const* answer;
};

// A command without a grant answers not allowed whether or not its set is registered. Only a
// granted command, as in the updater case, reveals that its set is missing.
constexpr RefusalCase kRefusalCases[] = {
    {"catalogued_set_not_registered", "kv/log/record", "Command kv/log/record not allowed"},
    {"registered_set_not_granted", "kv/window/hide", "Command kv/window/hide not allowed"},
    {"granted_but_not_registered", "kv/updater/check", "Command kv/updater/check not found"},
    {"unknown_set", "kv/nosuchset/record", "Command kv/nosuchset/record not found"},
};

class CommandRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(CommandRefusalTest, ChecksThePermissionBeforeTheSetIsLookedUp)
{
    // Built once and shared by every case of this suite.
    static kelvo::PermissionTable const table = kelvo::build_permission_table().value();
    Answers answers;
    auto message = message_to(GetParam().command, answers);
    shell::route_command(routes(), table, message);
    EXPECT_EQ(answers.only_error(), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(All, CommandRefusalTest, testing::ValuesIn(kRefusalCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(CommandRouter, ApplicationCommandsNeedNoGrant)
{
    Answers answers;
    auto message = message_to("flag_unread", answers);
    shell::route_command(routes(), kelvo::PermissionTable{}, message);
    ASSERT_EQ(answers.replies.size(), 1u);
    // The handler's null JSON value comes back as the only reply.
    EXPECT_EQ(std::get<nlohmann::json>(answers.replies[0]), nullptr);
}

TEST(CommandRouter, AThrowingHandlerAnswersWithAnError)
{
    Answers answers;
    auto message = message_to("boom", answers);
    shell::route_command(routes(), kelvo::PermissionTable{}, message);
    ASSERT_TRUE(answers.only_error());
    // The thrown exception's message is carried into the error text.
    EXPECT_NE(answers.only_error()->find("broken"), std::string::npos);
}

TEST(CommandMessage, AnswersOnceAndNeverLeavesACallPending)
{
    Answers answers;
    {
        auto message = message_to("x", answers);
        // The copy shares the reply state with the original: its reply counts for both, and the
        // later error is dropped.
        auto copy = message;
        copy.reply(1);
        message.reply_error("late");
        EXPECT_TRUE(message.replied());
    }
    ASSERT_EQ(answers.replies.size(), 1u);
    EXPECT_EQ(std::get<nlohmann::json>(answers.replies[0]), 1);

    // Dropped without an answer, the message sends an error by itself, so the caller is not left
    // waiting.
    Answers dropped;
    { auto message = message_to("forgotten", dropped); }
    EXPECT_EQ(dropped.only_error(), "Command forgotten ended without an answer");
}

TEST(CommandMessage, ArgumentsMustBeAJsonObject)
{
    Answers answers;
    // JSON arrays, scalars and text that does not parse are all refused as arguments.
    for (char const* text : {"[1]", "not json", "3"}) {
        CommandMessage message(shell::Application(nullptr), "c", text, {}, [](shell::CommandReply) {});
        EXPECT_FALSE(message.args().ok()) << text;
    }
    // Empty argument text reads as an empty object.
    CommandMessage empty(shell::Application(nullptr), "c", "", {}, [](shell::CommandReply) {});
    ASSERT_TRUE(empty.args().ok());
    EXPECT_TRUE(empty.args().value().empty());
}

} // namespace
