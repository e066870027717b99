/*
 * Tests the application's own commands through the fixture: send_room_notification, flag_unread
 * and exact-name lookup. Notification tests answer the recording notifier's shown callback with a
 * handle or a failure. They then report an outcome on that handle and run the main loop. The
 * window state and the sink's delivered events show what happened.
 */
#include "host_fixture.h"

#include "lib/tray_icon_pair.h"

#include <gtest/gtest.h>

#include <filesystem>

// The application's own commands on the test backend.
namespace {

using Kind = shell::ToastOutcome::Kind;

TEST(NativeCommands, SendRoomNotificationAsksForASilentNotificationOfTheRoom)
{
    HostFixture host;
    auto reply = host.call("send_room_notification", R"({"title":"민수","body":"안녕","roomId":42})");
    EXPECT_EQ(std::get<nlohmann::json>(reply), nullptr);
    // Exactly one notifier call per command, so calls[i] below lines up with the i-th command
    // sent.
    ASSERT_EQ(host.notifier->calls.size(), 1u);
    auto const& toast = host.notifier->calls[0].toast;
    EXPECT_EQ(toast.title, "민수");
    EXPECT_EQ(toast.body, "안녕");
}

TEST(NativeCommands, IllTypedArgumentsShowNothing)
{
    HostFixture host;
    auto reply = host.call("send_room_notification", R"({"title":"a","body":"b","roomId":"42"})");
    // A string roomId where a number is expected is refused before anything reaches the notifier.
    EXPECT_TRUE(error_of(reply).starts_with("invalid args `roomId`")) << error_of(reply);
    EXPECT_TRUE(host.notifier->calls.empty());
}

struct OutcomeCase {
    char const* name;
    Kind kind;
    char const* token;
    bool brings_window;
};

// Only a plain activation brings the window back, with or without a token. A dismissal or an
// action with an argument leaves it hidden and tells the page nothing.
constexpr OutcomeCase kOutcomeCases[] = {
    {"click_with_the_desktops_token", Kind::Activated, "token-1", true},
    {"click_without_a_token", Kind::Activated, "", true},
    {"dismissal", Kind::Dismissed, "", false},
    {"another_action", Kind::ActivatedWithArgument, "token-2", false},
};

class NativeCommandsOutcome : public testing::TestWithParam<OutcomeCase> {};

TEST_P(NativeCommandsOutcome, OnlyAClickBringsWindowMainAndTellsThePageTheRoom)
{
    HostFixture host;
    // Hidden first so that a visible window afterwards can only come from the click's outcome.
    auto window = *host.app.window("main");
    (void)window.hide();
    host.call("send_room_notification", R"({"title":"a","body":"b","roomId":-3})");
    auto handle = std::make_shared<shell::ToastHandle>();
    // Hands the notifier a live handle, as a shown notification would; outcomes are reported
    // through it.
    host.notifier->calls.at(0).shown(handle);
    shell::testing::run_posted(host.app);

    // The worker thread waits for the outcome and posts what it does to the main loop.
    handle->report({GetParam().kind, "default", GetParam().token});
    // Only the cases that bring the window wait, for up to about 2000 rounds of 1 ms. The others
    // just run the loop once more below and then check that nothing arrived.
    for (int i = 0; i < 2000 && host.sink->delivered.empty() && GetParam().brings_window; ++i) {
        shell::testing::run_posted(host.app);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    shell::testing::run_posted(host.app);

    if (!GetParam().brings_window) {
        EXPECT_FALSE(window.state()->visible);
        EXPECT_TRUE(host.sink->delivered.empty());
        return;
    }
    EXPECT_TRUE(window.state()->visible);
    EXPECT_TRUE(window.state()->focused);
    // One activation token per click, and the empty token still counts as one entry.
    EXPECT_EQ(window.state()->activation_tokens, std::vector<std::string>{GetParam().token});
    ASSERT_EQ(host.sink->delivered.size(), 1u);
    EXPECT_EQ(host.sink->delivered[0].first, "notification-clicked");
    EXPECT_EQ(host.sink->delivered[0].second, -3);
}

// Notifications left on screen cost no thread each: the outcome is followed on the main loop.
TEST(NativeCommands, ShownNotificationsWaitWithoutAThreadEach)
{
    // Counts this process's threads from /proc/self/task, which the kernel lists one entry per
    // thread.
    auto threads = [] {
        auto const tasks = std::filesystem::directory_iterator("/proc/self/task");
        return std::distance(begin(tasks), end(tasks));
    };
    HostFixture host;
    auto const before = threads();
    std::vector<std::shared_ptr<shell::ToastHandle>> shown;
    for (int i = 0; i < 50; ++i) {
        host.call("send_room_notification", R"({"title":"a","body":"b","roomId":7})");
        shown.push_back(std::make_shared<shell::ToastHandle>());
        host.notifier->calls.at(i).shown(shown.back());
    }
    shell::testing::run_posted(host.app);
    // Fifty shown notifications must not have added a single thread.
    EXPECT_EQ(threads(), before);

    // The last one is clicked: its outcome is handled from the report itself.
    shown.back()->report({Kind::Activated, "default", "token-9"});
    // One pass of the main loop is enough, since the report is handled there without a worker.
    shell::testing::run_posted(host.app);
    ASSERT_EQ(host.sink->delivered.size(), 1u);
    EXPECT_EQ(host.sink->delivered[0].second, 7);
}

INSTANTIATE_TEST_SUITE_P(All, NativeCommandsOutcome, testing::ValuesIn(kOutcomeCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(NativeCommands, AFailedNotificationStartsNoWorker)
{
    HostFixture host;
    host.call("send_room_notification", R"({"title":"a","body":"b","roomId":1})");
    host.notifier->calls.at(0).shown(shell::Failure{"no server"});
    // run_posted answers how many tasks it ran; zero means a failed show posted nothing.
    EXPECT_EQ(shell::testing::run_posted(host.app), 0);
    EXPECT_TRUE(host.sink->delivered.empty());
}

TEST(NativeCommands, FlagUnreadShowsTheUnreadPicture)
{
    HostFixture host;
    EXPECT_EQ(std::get<nlohmann::json>(host.call("flag_unread")), nullptr);
    // The tray picture is compared by pixels with the pair's unread picture kept in the
    // application's state.
    EXPECT_EQ(host.app.tray_by_id("main")->state()->image.pixels,
              host.app.try_state<kelvo::TrayIconPair>()->unread.pixels);
}

TEST(NativeCommands, NamesThatAreNotExactlyTheCommandsAreNotFound)
{
    HostFixture host;
    // Case differences, a trailing space and an extra letter are all refused with the same "not
    // found" text.
    for (auto const* name : {"Flag_unread", "flag_unread ", "send_room_notifications"})
        EXPECT_EQ(error_of(host.call(name)), std::string("Command ") + name + " not found");
}

} // namespace
