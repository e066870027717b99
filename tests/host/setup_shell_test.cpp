/*
 * Checks what setup_shell installs when the program starts on the test backend. That covers the
 * tray with its quit item and its two pictures, the close handler of window main, the switch back
 * to the normal tray picture on focus, the tray double click, and that no handler keeps the
 * application or window alive. started() builds a fresh application for each test.
 */
#include "config/build_app_context.h"
#include "lib/native_commands.h"
#include "lib/program_builder.h"
#include "lib/tray_icon_pair.h"
#include "shell/testing/test_backend.h"

#include <gtest/gtest.h>

#include <optional>

// setup_shell and the handlers it installs, on the test backend.
namespace {

using shell::WindowEvent;
using shell::testing::run_posted;

// Both the context and the start are checked; value() is called even after a failed expectation.
shell::Application started()
{
    auto builder = kelvo::program_builder();
    auto context = kelvo::build_app_context({});
    EXPECT_TRUE(context.ok());
    auto app = shell::testing::start(std::move(builder), std::move(context).value());
    EXPECT_TRUE(app.ok()) << (app ? "" : app.error());
    return app.value();
}

TEST(SetupShell, BuildsTrayMainWithItsQuitItemAndThePictures)
{
    auto app = started();
    auto tray = app.tray_by_id("main");
    ASSERT_TRUE(tray);
    auto const& menu = tray->state()->menu;
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->items[0].id, "quit");
    EXPECT_EQ(menu->items[0].text, "종료");
    auto const* pair = app.try_state<kelvo::TrayIconPair>();
    ASSERT_TRUE(pair);
    EXPECT_EQ(tray->state()->image.pixels, pair->normal.pixels);
    EXPECT_NE(pair->unread.pixels, pair->normal.pixels);
}

TEST(SetupShell, TheQuitItemEndsTheProgramWithZero)
{
    auto app = started();
    // An item id other than "quit" leaves the exit code unset.
    shell::testing::choose_tray_item(*app.tray_by_id("main"), "something else");
    EXPECT_FALSE(app.state()->exit_code);
    shell::testing::choose_tray_item(*app.tray_by_id("main"), "quit");
    EXPECT_EQ(app.state()->exit_code, 0);
}

struct CloseCase {
    char const* name;
    bool tray_host;
    bool hidden;
    std::optional<int> exit_code;
};

const CloseCase kCloseCases[] = {
    {"with_a_tray_host_the_window_hides", true, true, std::nullopt},
    {"without_one_the_program_quits_as_its_quit_item_would", false, false, 0},
};

class SetupShellClose : public testing::TestWithParam<CloseCase> {};

TEST_P(SetupShellClose, ClosingWindowMainNeverDestroysIt)
{
    auto app = started();
    // Set after start, before the close event, to choose which close behaviour the handler takes.
    app.state()->tray_host = GetParam().tray_host;
    auto window = *app.window("main");
    auto event = shell::testing::send_window_event(window, WindowEvent::Kind::CloseRequested);
    // The close is prevented in both cases. Without a tray host, the program asks to exit with 0
    // and the window stays visible.
    EXPECT_TRUE(event.close_prevented());
    EXPECT_EQ(!window.state()->visible, GetParam().hidden);
    EXPECT_FALSE(window.state()->iconified);
    EXPECT_EQ(app.state()->exit_code, GetParam().exit_code);
}

INSTANTIATE_TEST_SUITE_P(All, SetupShellClose, testing::ValuesIn(kCloseCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(SetupShell, FocusOnWindowMainPutsTheNormalTrayPictureBack)
{
    auto app = started();
    // Starts from the unread picture so that focus has something to undo.
    kelvo::flag_unread(app);
    auto tray = *app.tray_by_id("main");
    auto const* pair = app.try_state<kelvo::TrayIconPair>();
    EXPECT_EQ(tray.state()->image.pixels, pair->unread.pixels);
    shell::testing::send_window_event(*app.window("main"), WindowEvent::Kind::FocusGained);
    EXPECT_EQ(tray.state()->image.pixels, pair->normal.pixels);
}

TEST(SetupShell, ADoubleClickOnTheTrayBringsWindowMainBack)
{
    auto app = started();
    auto window = *app.window("main");
    (void)window.hide();
    auto tray = *app.tray_by_id("main");
    shell::TrayEvent click;
    click.kind = shell::TrayEvent::Kind::Click;
    shell::testing::send_tray_event(tray, click);
    EXPECT_FALSE(window.state()->visible) << "a single click does nothing";
    click.kind = shell::TrayEvent::Kind::DoubleClick;
    shell::testing::send_tray_event(tray, click);
    EXPECT_TRUE(window.state()->visible);
    EXPECT_TRUE(window.state()->focused);
}

// The states are watched through weak pointers. Once app leaves the block, both must expire, so no
// handler may hold a strong reference to either.
TEST(SetupShell, TheWindowsHandlerKeepsNeitherTheApplicationNorTheWindowAlive)
{
    std::weak_ptr<shell::ApplicationState> app_state;
    std::weak_ptr<shell::WindowState> window_state;
    {
        auto app = started();
        app_state = app.state();
        window_state = app.window("main")->state();
    }
    EXPECT_TRUE(app_state.expired());
    EXPECT_TRUE(window_state.expired());
}

} // namespace
