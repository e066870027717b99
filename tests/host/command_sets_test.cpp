/*
 * Runs the ready-made command sets on the test backend, mostly through HostFixture::call and the
 * router. The exit cases instead build a CommandMessage and call the process set's handler
 * directly. Save-dialog tests use the test backend's list of open save dialogs. Each test
 * completes a dialog by hand through its done callback, and clears the list before and after use.
 */
#include "host_fixture.h"

#include "shell/sets/file_scope_state.h"
#include "shell/sets/process_set.h"

#include <gtest/gtest.h>

// The ready-made command sets through the router, on the test backend.
namespace {

TEST(CommandSets, WindowQueriesAndActionsReachTheCallersWindow)
{
    HostFixture host;
    auto window = *host.app.window("main");
    // Window main starts visible. The hide below goes through the handle, so the second query
    // shows the command reads live state.
    EXPECT_EQ(std::get<nlohmann::json>(host.call("kv/window/is_visible", R"({"label":"main"})")), true);
    (void)window.hide();
    EXPECT_EQ(std::get<nlohmann::json>(host.call("kv/window/is_visible", R"({"label":"main"})")), false);
    host.call("kv/window/show", R"({"label":"main"})");
    // The show command's effect is checked on the backend's state rather than through another
    // query.
    EXPECT_TRUE(window.state()->visible);
}

TEST(CommandSets, RestartAnswersAndAsksTheApplicationToRestart)
{
    HostFixture host;
    // Restart answers null, sets the restart flag and leaves exit code 0.
    EXPECT_EQ(std::get<nlohmann::json>(host.call("kv/process/restart")), nullptr);
    EXPECT_TRUE(host.app.state()->restart_requested);
    EXPECT_EQ(host.app.state()->exit_code, 0);
}

// Window main holds no grant for it, so the router refuses it first: the set is called as a
// window granted it would reach it.
TEST(CommandSets, ExitAnswersAndEndsWithTheCallersCode)
{
    // exit_code is the code expected in the application state, and nothing when the call is
    // refused.
    struct Case {
        char const* args;
        std::optional<int> exit_code;
        char const* error;  // a part of the answer's error, "" when it succeeds
    };
    Case const cases[] = {
        {R"({"code":3})", 3, ""},
        {R"({"code":0})", 0, ""},
        {R"({"code":255})", 255, ""},
        {R"({"code":256})", std::nullopt, "an exit code is 0 to 255"},
        {R"({"code":-1})", std::nullopt, "an exit code is 0 to 255"},
        {R"({"code":1.5})", std::nullopt, "invalid args `code`"},
        {R"({})", std::nullopt, "missing required key code"},
    };
    // The set is called directly, so these cases bypass the router's refusal for window main.
    auto const exit_set = shell::process_command_set();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.args);
        HostFixture host;
        std::optional<shell::CommandReply> answer;
        {
            // The block ends the message's lifetime before the answer and state are checked.
            shell::CommandMessage message(host.app, "kv/process/exit", c.args,
                                          {"main", "main", "kelvo://app", true},
                                          [&](shell::CommandReply reply) { answer = std::move(reply); });
            EXPECT_TRUE(exit_set.handler(message));
        }
        ASSERT_TRUE(answer);
        // A refused code, such as 256, -1, 1.5 or a missing key, leaves no exit code set.
        EXPECT_EQ(host.app.state()->exit_code, c.exit_code);
        if (*c.error)
            EXPECT_NE(error_of(*answer).find(c.error), std::string::npos) << error_of(*answer);
        else
            EXPECT_EQ(std::get<nlohmann::json>(*answer), nullptr);
        // Exit must never turn into a restart, whatever the code.
        EXPECT_FALSE(host.app.state()->restart_requested);
    }
}

TEST(CommandSets, ThePickedSavePathIsTheOneAWriteMayUse)
{
    HostFixture host;
    auto& dialogs = shell::testing::open_save_dialogs();
    dialogs.clear();
    std::optional<shell::CommandReply> answer;
    {
        shell::CommandMessage message(host.app, "kv/dialog/save", R"({"defaultPath":"/x/y/report.txt"})",
                                      {"main", "main", "kelvo://app", true},
                                      [&](shell::CommandReply reply) { answer = std::move(reply); });
        host.app.dispatch_command(message);
    }
    ASSERT_EQ(dialogs.size(), 1u);
    // Only the file name of defaultPath is offered to the dialog.
    EXPECT_EQ(dialogs[0].default_name, "report.txt") << "the folder part is not proposed";
    // Nothing is answered until the dialog's done callback runs.
    EXPECT_FALSE(answer) << "the page waits for the user";
    dialogs[0].done(std::string("/tmp/kelvo-picked.txt"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::get<nlohmann::json>(*answer), "/tmp/kelvo-picked.txt");
    // Only the path that was picked passes the file-scope check afterwards.
    EXPECT_TRUE(shell::file_scope_of(host.app).check("/tmp/kelvo-picked.txt").ok());
    EXPECT_FALSE(shell::file_scope_of(host.app).check("/tmp/kelvo-other.txt").ok());
    dialogs.clear();
}

TEST(CommandSets, AWindowHasOneSaveDialogAtATime)
{
    HostFixture host;
    auto& dialogs = shell::testing::open_save_dialogs();
    dialogs.clear();
    std::vector<shell::CommandReply> answers;
    auto ask = [&] {
        shell::CommandMessage message(host.app, "kv/dialog/save", "{}",
                                      {"main", "main", "kelvo://app", true},
                                      [&](shell::CommandReply reply) { answers.push_back(reply); });
        host.app.dispatch_command(message);
    };
    // The first ask opens a dialog. The other 299 are answered at once with a refusal.
    for (int i = 0; i < 300; ++i)
        ask();
    ASSERT_EQ(dialogs.size(), 1u) << "one dialog, the other asks refused";
    ASSERT_EQ(answers.size(), 299u);
    EXPECT_EQ(error_of(answers.back()),
              "a dialog is already open over window main; one at a time, wait for its answer");
    // Finishing with no path closes the dialog, so the next ask opens a new one.
    dialogs[0].done(std::nullopt);
    dialogs.clear();
    ask();  // answered: the window may have the next one
    EXPECT_EQ(dialogs.size(), 1u);
    dialogs.clear();
}

TEST(CommandSets, AnUngrantedSetCommandIsRefusedBeforeItsSet)
{
    HostFixture host;
    auto error = error_of(host.call("kv/window/close", R"({"label":"main"})"));
    EXPECT_FALSE(error.empty());
    // The absence of "not found" shows the refusal came before the set looked up a window.
    EXPECT_EQ(error.find("not found"), std::string::npos) << error;
}

} // namespace
