/*
 * Tests the command permission check and the router that applies it. authorize finds a command's
 * identifier in a PermissionTable and returns the grant entries whose window or webview glob, and
 * whose execution context, fit the CommandCaller; it refuses when none fit or a denial matches.
 * route_command hands flag_unread to app_handler with no grant, while "kv/" commands go through
 * authorize and then to the set named by their middle part. GlobPattern supplies whole-text
 * matching with * and ?.
 */
#include "config/permission_table.h"
#include "shell/core/command_catalogue.h"
#include "shell/app/command_router.h"
#include "shell/command_message.h"
#include "shell/core/permission_check.h"

#include <gtest/gtest.h>

namespace {

using shell::CommandCaller;
using shell::PermissionEntry;

// Every pattern given here parses; GlobPattern::parse can refuse a pattern, as the
// trailing-backslash test shows.
shell::GlobPattern glob(char const* text) { return shell::GlobPattern::parse(text).value(); }

PermissionEntry for_window(char const* label)
{
    PermissionEntry entry;
    entry.window_patterns.push_back(glob(label));
    return entry;
}

PermissionEntry for_webview(char const* label)
{
    PermissionEntry entry;
    entry.webview_patterns.push_back(glob(label));
    return entry;
}

PermissionEntry remote_for_window(char const* label, char const* url)
{
    auto entry = for_window(label);
    entry.context = shell::ExecutionContext::remote(glob(url));
    return entry;
}

// A small table with one command per situation the check must tell apart.
shell::PermissionTable fixture_table()
{
    shell::PermissionTable table;
    // The "twice" command has two identical entries, so the count shows entries are not merged.
    // For "denied", the denial "ma?n" matches main; the denial for "denied_elsewhere" covers only
    // window other.
    table.resolved_grants["kv/t/one"] = {for_window("main")};
    table.resolved_grants["kv/t/twice"] = {for_window("main"), for_window("main")};
    table.resolved_grants["kv/t/mixed"] = {for_window("main"), for_window("other")};
    table.resolved_grants["kv/t/by_view"] = {for_webview("view-*")};
    table.resolved_grants["kv/t/remote"] = {remote_for_window("main", "https://pages.test/*")};
    table.resolved_grants["kv/t/denied"] = {for_window("main")};
    table.denied_commands["kv/t/denied"] = {for_window("ma?n")};
    table.resolved_grants["kv/t/denied_elsewhere"] = {for_window("main")};
    table.denied_commands["kv/t/denied_elsewhere"] = {for_window("other")};
    return table;
}

// A local caller whose window and webview are both labelled main; the helpers below change one
// field each.
CommandCaller from_main() { return {"main", "main", "kelvo://app", true}; }

CommandCaller with_window(char const* window)
{
    auto source = from_main();
    source.window_label = window;
    return source;
}

CommandCaller with_webview(char const* window, char const* webview)
{
    auto source = with_window(window);
    source.web_view_label = webview;
    return source;
}

CommandCaller remote(char const* url)
{
    auto source = from_main();
    source.local = false;
    source.origin = url;
    return source;
}

struct AuthorizeCase {
    char const* name;
    char const* command;
    CommandCaller source;
    int applying;   // entries handed to the command; -1: refused
};

// label_is_not_a_prefix shows a pattern must match the whole label. Two matching entries are both
// returned, and a matching denial beats a grant. A command missing from the table is refused with
// the same text as a denied one.
AuthorizeCase const kAuthorizeCases[] = {
    {"granted_to_main", "kv/t/one", from_main(), 1},
    {"other_window_label", "kv/t/one", with_window("settings"), -1},
    {"label_is_not_a_prefix", "kv/t/one", with_window("main2"), -1},
    {"two_entries_both_apply", "kv/t/twice", from_main(), 2},
    {"only_the_matching_entry", "kv/t/mixed", with_window("other"), 1},
    {"webview_pattern_matches", "kv/t/by_view", with_webview("any", "view-7"), 1},
    {"webview_pattern_misses", "kv/t/by_view", with_webview("main", "sidebar"), -1},
    {"local_entry_remote_origin", "kv/t/one", remote("https://pages.test/a"), -1},
    {"remote_entry_matching_url", "kv/t/remote", remote("https://pages.test/a"), 1},
    {"remote_entry_other_url", "kv/t/remote", remote("https://elsewhere.test/a"), -1},
    {"remote_entry_local_origin", "kv/t/remote", from_main(), -1},
    {"denied_entry_wins", "kv/t/denied", from_main(), -1},
    {"denial_for_another_window", "kv/t/denied_elsewhere", from_main(), 1},
    {"not_in_the_table", "kv/t/missing", from_main(), -1},
};

class AuthorizeTest : public testing::TestWithParam<AuthorizeCase> {};

TEST_P(AuthorizeTest, DecidesByLabelsOriginAndDenials)
{
    auto const& c = GetParam();
    // A fresh fixture table for each case keeps cases from affecting one another.
    auto result = shell::authorize(fixture_table(), c.command, c.source);
    if (c.applying < 0) {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), "Command " + std::string(c.command) + " not allowed");
    } else {
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result->size(), static_cast<std::size_t>(c.applying));
    }
}

INSTANTIATE_TEST_SUITE_P(All, AuthorizeTest, testing::ValuesIn(kAuthorizeCases),
                         [](auto const& info) { return std::string(info.param.name); });

struct ProgramCase {
    char const* name;
    shell::Command command;
    char const* window;
    int applying;
};

// These rows pin down what the real table grants window main: some commands come with two entries,
// hiding, setting the title and exiting with a code are refused, and the settings window may not
// even show a window.
ProgramCase const kProgramCases[] = {
    {"show_window", shell::Command::WindowShow, "main", 1},
    {"focus_window", shell::Command::WindowFocus, "main", 1},
    {"query_window_focused", shell::Command::WindowIsFocused, "main", 2},
    {"listen_event", shell::Command::EventListen, "main", 2},
    {"restart_app", shell::Command::ProcessRestart, "main", 1},
    {"hide_window", shell::Command::WindowHide, "main", -1},
    {"set_title", shell::Command::WindowSetTitle, "main", -1},
    {"exit_with_code", shell::Command::ProcessExit, "main", -1},
    {"show_from_another_window", shell::Command::WindowShow, "settings", -1},
};

class ProgramTableTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTableTest, GrantsWindowMainWhatItMayCall)
{
    auto const& c = GetParam();
    auto result = shell::authorize(kelvo::build_permission_table().value(),
                                   shell::command_identifier(c.command), with_window(c.window));
    if (c.applying < 0)
        EXPECT_FALSE(result.ok());
    else
        ASSERT_EQ(result.ok() ? result->size() : 0u, static_cast<std::size_t>(c.applying));
}

INSTANTIATE_TEST_SUITE_P(All, ProgramTableTest, testing::ValuesIn(kProgramCases),
                         [](auto const& info) { return std::string(info.param.name); });

struct RouteCase {
    char const* name;
    char const* command;
    CommandCaller caller;
    char const* ran;      // which handler ran, "" for none
    char const* error;    // the error the page gets, "" for none
};

// flag_unread runs from any window with no table entry, and "kv/t/twice" runs its handler once
// despite two entries. "kv/nothing/one" has no table entry either, yet the page is told it was not
// found rather than not allowed.
RouteCase const kRouteCases[] = {
    {"own_command_needs_no_grant", "flag_unread", from_main(), "app", ""},
    {"own_command_from_any_window", "flag_unread", with_window("settings"), "app", ""},
    {"granted_command_runs_once_with_two_entries", "kv/t/twice", from_main(), "set", ""},
    {"ungranted_command_never_runs", "kv/t/missing", from_main(), "", "Command kv/t/missing not allowed"},
    {"other_window_never_runs", "kv/t/one", with_window("settings"), "", "Command kv/t/one not allowed"},
    {"unknown_set", "kv/nothing/one", from_main(), "", "Command kv/nothing/one not found"},
};

class RouteTest : public testing::TestWithParam<RouteCase> {};

TEST_P(RouteTest, ChecksSetCommandsOnlyAndRunsThemOnce)
{
    auto const& c = GetParam();
    std::string ran;
    shell::CommandRoutes routes;
    // Each handler records that it ran and replies with null, so the number of replies can be
    // checked.
    routes.sets.push_back({"t", [&](shell::CommandMessage& message) {
        ran += "set";
        message.reply(nullptr);
        return true;
    }});
    routes.app_handler = [&](shell::CommandMessage& message) {
        ran += "app";
        message.reply(nullptr);
        return true;
    };
    std::string error;
    int replies = 0;
    {
        shell::CommandMessage message(shell::Application(nullptr), c.command, "{}", c.caller,
                                      [&](shell::CommandReply reply) {
                                          ++replies;
                                          if (auto const* e = std::get_if<shell::CommandError>(&reply))
                                              error = e->text;
                                      });
        shell::route_command(routes, fixture_table(), message);
    }
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(replies, 1);
}

INSTANTIATE_TEST_SUITE_P(All, RouteTest, testing::ValuesIn(kRouteCases),
                         [](auto const& info) { return std::string(info.param.name); });

struct GlobCase {
    char const* pattern;
    char const* text;
    bool matches;
};

// Matching is case-sensitive and covers the whole text. * matches empty text and crosses "/" and
// ".", ? matches exactly one character, and a backslash makes * or ? literal.
GlobCase const kGlobCases[] = {
    {"main", "main", true},      {"main", "mainx", false},  {"main", "Main", false},
    {"main", "", false},         {"*", "", true},           {"*", "anything", true},
    {"ma?n", "main", true},      {"ma?n", "man", false},    {"view-*", "view-", true},
    {"a*b*c", "aXbYbZc", true},  {"a*b*c", "aXbYb", false}, {"\\*", "*", true},
    {"\\*", "x", false},         {"\\?", "?", true},        {"*.test/*", "https://a.test/b", true},
};

TEST(GlobPatternTest, MatchesWholeTexts)
{
    for (auto const& c : kGlobCases)
        EXPECT_EQ(glob(c.pattern).matches(c.text), c.matches) << c.pattern << " ~ " << c.text;
}

TEST(GlobPatternTest, RefusesALoneTrailingBackslash)
{
    // A backslash needs a character after it; a doubled backslash is a literal backslash.
    EXPECT_FALSE(shell::GlobPattern::parse("main\\").ok());
    EXPECT_TRUE(shell::GlobPattern::parse("main\\\\").ok());
}

} // namespace
