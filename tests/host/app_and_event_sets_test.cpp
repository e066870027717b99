/*
 * Drives application and event commands through HostFixture::call and checks each answer or the
 * start of its error. One parameterised table covers the app facts. Others check event-name and
 * payload lengths across the commands that take them. Further tests check that observer ids
 * differ, that the shell version has three parts, and that the listener and observer caps are
 * counted separately.
 */
#include "host_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// The application set's facts and the bounds that the event and application sets put on what
// a page may register and send.
namespace {

using nlohmann::json;

// The check marks the test failed without stopping it, and a null json is returned so the caller's
// own comparison can run.
json value_of(shell::CommandReply const& reply)
{
    EXPECT_TRUE(std::holds_alternative<json>(reply)) << error_of(reply);
    auto const* value = std::get_if<json>(&reply);
    return value ? *value : json();
}

// Builds the fixed start of an argument error. Tests compare it as a prefix, so the reason text
// after it may vary.
std::string invalid(std::string const& command, char const* key)
{
    return "invalid args `" + std::string(key) + "` for command `" + command + "`: ";
}

struct AppCase {
    char const* command;
    char const* args;
    json value;         // the answer when error is empty
    std::string error;  // the start of the answer's error
};

// gtest uses this to name a failing case by its command and arguments.
void PrintTo(AppCase const& c, std::ostream* out) { *out << c.command << ' ' << c.args; }

class AppFactsTest : public testing::TestWithParam<AppCase> {};

TEST_P(AppFactsTest, AnswersOrRefusesTheArguments)
{
    auto const& c = GetParam();
    HostFixture host;
    auto reply = host.call(c.command, c.args);
    // An rfind at position 0 only matches at the start, so this is a starts-with check.
    if (c.error.empty())
        EXPECT_EQ(value_of(reply), c.value);
    else
        EXPECT_EQ(error_of(reply).rfind(c.error, 0), 0u) << error_of(reply);
}

// The version the page is told is the one the project is built as.
AppCase const kAppCases[] = {
    {"kv/app/version", "{}", KELVO_PROJECT_VERSION, ""},
    {"kv/app/name", "{}", "Kelvo Messenger", ""},
    {"kv/app/identifier", "{}", "com.quillarn.kelvomessenger", ""},
    {"kv/app/shell_multiwindow", "{}", true, ""},
    {"kv/app/bundle_kind", "{}", nullptr, ""},
    {"kv/app/observe", R"({"event":"bad name!","handler":1})", nullptr,
     invalid("kv/app/observe", "event")},
    {"kv/app/observe", R"({"event":"resumed"})", nullptr, invalid("kv/app/observe", "handler")},
    {"kv/app/observe_stop", R"({"event":"resumed","id":999})", nullptr, ""},
    {"kv/app/observe_stop", R"({"event":"resumed"})", nullptr,
     invalid("kv/app/observe_stop", "id")},
};
INSTANTIATE_TEST_SUITE_P(All, AppFactsTest, testing::ValuesIn(kAppCases));

TEST(AppSet, TheShellVersionHasThreeParts)
{
    HostFixture host;
    auto version = value_of(host.call("kv/app/shell_version"));
    ASSERT_TRUE(version.is_string());
    auto const text = version.get<std::string>();
    // Two dots mean exactly three parts, as in "1.2.3".
    EXPECT_EQ(std::count(text.begin(), text.end(), '.'), 2) << text;
}

TEST(AppSet, EachObserverHasItsOwnId)
{
    HostFixture host;
    auto first = value_of(host.call("kv/app/observe", R"({"event":"resumed","handler":1})"));
    auto second = value_of(host.call("kv/app/observe", R"({"event":"resumed","handler":1})"));
    ASSERT_TRUE(first.is_number_integer());
    ASSERT_TRUE(second.is_number_integer());
    // Two identical observe calls must still answer different ids.
    EXPECT_NE(first, second);
}

// The commands that take an event name, with the arguments that they need beside it.
struct NamedCase {
    char const* command;
    json args;  // without the event
};

void PrintTo(NamedCase const& c, std::ostream* out) { *out << c.command; }

class EventNameLengthTest : public testing::TestWithParam<NamedCase> {};

TEST_P(EventNameLengthTest, IsAtMost256Bytes)
{
    auto const& c = GetParam();
    HostFixture host;
    // Builds the case's arguments with an event name of the given length made of 'e'.
    auto with_name = [&](std::size_t length) {
        auto args = c.args;
        args["event"] = std::string(length, 'e');
        return host.call(c.command, args.dump());
    };
    // Exactly 256 bytes is accepted and 257 gives the exact error text, so both sides of the limit
    // are checked.
    auto const longest = with_name(256);
    EXPECT_TRUE(std::holds_alternative<json>(longest)) << error_of(longest);
    EXPECT_EQ(error_of(with_name(257)),
              invalid(c.command, "event") + "event names are at most 256 bytes");
}

// Each command gets the other keys it requires, so that only the event name's length decides the
// answer.
NamedCase const kNamedCases[] = {
    {"kv/event/listen", {{"target", {{"kind", "any"}}}, {"handler", 1}}},
    {"kv/app/observe", {{"handler", 1}}},
    {"kv/event/broadcast", json::object()},
    {"kv/event/deliver_to", {{"target", {{"kind", "window"}, {"label", "main"}}}}},
};
INSTANTIATE_TEST_SUITE_P(All, EventNameLengthTest, testing::ValuesIn(kNamedCases));

class EventPayloadTest : public testing::TestWithParam<NamedCase> {};

// A string of n characters is n + 2 bytes of JSON text.
TEST_P(EventPayloadTest, IsAtMost64KiBOfJsonText)
{
    auto const& c = GetParam();
    HostFixture host;
    auto window = *host.app.window("main");
    // A listener for "big" on any target is added so that a delivered payload shows up as a script
    // in window main.
    EXPECT_TRUE(value_of(host.call("kv/event/listen",
                                   R"({"event":"big","target":{"kind":"any"},"handler":1})"))
                    .is_number_integer());
    auto send = [&](std::size_t text_bytes) {
        auto args = c.args;
        args["event"] = "big";
        // The quotes add two bytes: asking for 65536 stores 65534 'x' characters, whose JSON text
        // is 65536 bytes.
        args["payload"] = std::string(text_bytes - 2, 'x');
        return host.call(c.command, args.dump());
    };
    // The script count before sending is kept so later checks measure only what these sends add.
    auto const delivered = window.state()->scripts.size();
    EXPECT_EQ(value_of(send(65536)), nullptr);
    EXPECT_EQ(window.state()->scripts.size(), delivered + 1) << "the largest payload arrives";
    EXPECT_EQ(error_of(send(65537)),
              invalid(c.command, "payload")
                  + "its JSON text is 65537 bytes, more than the 65536 an event may carry");
    EXPECT_EQ(window.state()->scripts.size(), delivered + 1) << "a refused payload is not sent";
}

INSTANTIATE_TEST_SUITE_P(All, EventPayloadTest,
                         testing::Values(NamedCase{"kv/event/broadcast", json::object()},
                                         NamedCase{"kv/event/deliver_to",
                                                   {{"target", {{"kind", "window"},
                                                                {"label", "main"}}}}}));

// Listeners and observers are counted apart: a page full of one may still add the other.
TEST(EventLimits, APageHolds256ListenersAnd256Observers)
{
    HostFixture host;
    auto const listen = R"({"event":"e","target":{"kind":"any"},"handler":1})";
    auto const observe = R"({"event":"e","handler":1})";
    // Fills the listener cap exactly. The 257th listen is then refused, while observe still has
    // its own 256 places.
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(std::holds_alternative<json>(host.call("kv/event/listen", listen))) << i;
    // Both caps give this same message.
    auto const full = "too many listeners: a page may hold at most 256";
    EXPECT_EQ(error_of(host.call("kv/event/listen", listen)), full);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(std::holds_alternative<json>(host.call("kv/app/observe", observe))) << i;
    EXPECT_EQ(error_of(host.call("kv/app/observe", observe)), full);
}

} // namespace
