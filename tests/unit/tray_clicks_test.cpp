/*
 * Checks shell::TrayClickInterpreter, which turns tray button input into click and double-click
 * events and times a pop-up menu. Each case feeds presses, releases and double presses at given
 * milliseconds, writing the events as text such as down:L or double:L. It then checks when the
 * menu falls due and that take_due_menu opens it only once. A left or right release schedules the
 * menu one double-click time later, and a double press cancels it.
 */
#include "shell/core/tray_clicks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using shell::MouseButton;
using Input = shell::TrayClickInterpreter::Input;
using namespace std::chrono_literals;

constexpr auto kDoubleClickTime = 400ms;

// at_ms counts from the clock's epoch, which each case uses as its start.
struct Step {
    Input input;
    MouseButton button;
    int at_ms;
};

// menu_at_ms is the last left or right release plus 400 ms; for example, a release at 50 gives
// 450. events holds the descriptions joined with single spaces.
struct ClickCase {
    char const* name;
    std::vector<Step> steps;
    char const* events;            // what the handler sees, in order
    std::optional<int> menu_at_ms; // when the menu opens, or never
};

// Returns "?" for a value outside the three listed.
char const* button_name(MouseButton button)
{
    switch (button) {
    case MouseButton::Left: return "L";
    case MouseButton::Right: return "R";
    case MouseButton::Middle: return "M";
    }
    return "?";
}

// Kinds other than a click or double click are written as "other", which no case expects.
std::string describe(shell::TrayEvent const& event)
{
    if (event.kind == shell::TrayEvent::Kind::Click)
        return std::string(event.button_down ? "down:" : "up:") + button_name(event.button);
    if (event.kind == shell::TrayEvent::Kind::DoubleClick)
        return std::string("double:") + button_name(event.button);
    return "other";
}

// In later_release_restarts_the_wait, the left release at 0 sets the menu for 400, and the right
// release at 300 moves it to 700 instead of keeping 400. A double press is fed with a Press at the
// same moment and appears as down followed by double.
const ClickCase kClickCases[] = {
    {"left_click_opens_menu_after_double_click_time",
     {{Input::Press, MouseButton::Left, 0}, {Input::Release, MouseButton::Left, 50}},
     "down:L up:L", 450},
    {"right_click_opens_menu_after_double_click_time",
     {{Input::Press, MouseButton::Right, 0}, {Input::Release, MouseButton::Right, 80}},
     "down:R up:R", 480},
    {"middle_click_opens_no_menu",
     {{Input::Press, MouseButton::Middle, 0}, {Input::Release, MouseButton::Middle, 50}},
     "down:M up:M", std::nullopt},
    {"press_alone_opens_no_menu", {{Input::Press, MouseButton::Left, 0}}, "down:L",
     std::nullopt},
    {"left_double_click_cancels_menu",
     {{Input::Press, MouseButton::Left, 0}, {Input::Release, MouseButton::Left, 50},
      {Input::Press, MouseButton::Left, 150}, {Input::DoublePress, MouseButton::Left, 150},
      {Input::Release, MouseButton::Left, 200}},
     "down:L up:L down:L double:L up:L", std::nullopt},
    {"right_double_click_cancels_menu",
     {{Input::Press, MouseButton::Right, 0}, {Input::Release, MouseButton::Right, 50},
      {Input::Press, MouseButton::Right, 150}, {Input::DoublePress, MouseButton::Right, 150},
      {Input::Release, MouseButton::Right, 200}},
     "down:R up:R down:R double:R up:R", std::nullopt},
    {"middle_double_click_is_reported",
     {{Input::Press, MouseButton::Middle, 0}, {Input::Release, MouseButton::Middle, 50},
      {Input::Press, MouseButton::Middle, 150}, {Input::DoublePress, MouseButton::Middle, 150},
      {Input::Release, MouseButton::Middle, 200}},
     "down:M up:M down:M double:M up:M", std::nullopt},
    {"click_after_a_double_click_opens_menu_again",
     {{Input::Press, MouseButton::Left, 0}, {Input::Release, MouseButton::Left, 50},
      {Input::Press, MouseButton::Left, 150}, {Input::DoublePress, MouseButton::Left, 150},
      {Input::Release, MouseButton::Left, 200}, {Input::Press, MouseButton::Left, 1000},
      {Input::Release, MouseButton::Left, 1050}},
     "down:L up:L down:L double:L up:L down:L up:L", 1450},
    {"later_release_restarts_the_wait",
     {{Input::Release, MouseButton::Left, 0}, {Input::Release, MouseButton::Right, 300}},
     "up:L up:R", 700},
};

class TrayClickTest : public testing::TestWithParam<ClickCase> {};

TEST_P(TrayClickTest, ReportsEventsAndTimesTheMenu)
{
    auto const& c = GetParam();
    auto const start = shell::TrayClickInterpreter::Clock::time_point{};
    shell::TrayClickInterpreter interpreter(kDoubleClickTime);

    std::string seen;
    for (auto const& step : c.steps) {
        auto const now = start + std::chrono::milliseconds(step.at_ms);
        // A pending pop-up that fell due before this input would have opened already.
        ASSERT_FALSE(interpreter.take_due_menu(now)) << "menu opened before " << step.at_ms;
        for (auto const& event : interpreter.feed(step.input, step.button, 0, 0, {}, now).events)
            seen += (seen.empty() ? "" : " ") + describe(event);
    }
    EXPECT_EQ(seen, c.events);

    if (!c.menu_at_ms) {
        EXPECT_FALSE(interpreter.menu_due().has_value());
        EXPECT_FALSE(interpreter.take_due_menu(start + 1h));
        return;
    }
    auto const due = start + std::chrono::milliseconds(*c.menu_at_ms);
    EXPECT_EQ(interpreter.menu_due(), due);
    // Together with the next line, this shows that the due time itself counts as due, while one
    // millisecond earlier does not.
    EXPECT_FALSE(interpreter.take_due_menu(due - 1ms));
    EXPECT_TRUE(interpreter.take_due_menu(due));
    EXPECT_FALSE(interpreter.take_due_menu(due + 1h)) << "the menu opens once";
}

INSTANTIATE_TEST_SUITE_P(All, TrayClickTest, testing::ValuesIn(kClickCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(TrayClicks, DoublePressReportsWhetherItCancelledAPendingMenu)
{
    auto const start = shell::TrayClickInterpreter::Clock::time_point{};
    shell::TrayClickInterpreter interpreter(kDoubleClickTime);
    // The release at 0 leaves a menu due at 400. The double press at 100 cancels it, and the one
    // at 200 finds nothing left to cancel.
    interpreter.feed(Input::Release, MouseButton::Left, 0, 0, {}, start);
    EXPECT_TRUE(interpreter.feed(Input::DoublePress, MouseButton::Left, 0, 0, {}, start + 100ms)
                    .menu_cancelled);
    EXPECT_FALSE(interpreter.feed(Input::DoublePress, MouseButton::Left, 0, 0, {}, start + 200ms)
                     .menu_cancelled);
}

} // namespace
