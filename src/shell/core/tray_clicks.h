#pragma once

#include "shell/core/tray_event.h"

#include <chrono>
#include <optional>
#include <vector>

namespace shell {

// Turns the raw button presses and releases on a tray icon into the events the application
// sees, and decides when the icon's menu opens.
//
// The menu opens when the left or the right button is released. Opened at once, the menu would
// take the pointer grab and swallow the second click of a double click, so the pop-up waits for
// the double-click time and a double press cancels it. The release that ends a double click
// opens no menu either. Time comes in from outside, so the rules can be checked without a clock.
class TrayClickInterpreter {
public:
    using Clock = std::chrono::steady_clock;

    enum class Input { Press, DoublePress, Release };

    struct Outcome {
        std::vector<TrayEvent> events;  // for the application's handler, in order
        bool menu_cancelled = false;    // a pending pop-up was dropped
    };

    explicit TrayClickInterpreter(std::chrono::milliseconds double_click_time);

    Outcome feed(Input input, MouseButton button, double x, double y, TrayEvent::Rect rect,
                 Clock::time_point now);

    // When the pending pop-up is due, or nothing when none is pending.
    std::optional<Clock::time_point> menu_due() const;

    // True once when the pending pop-up is due at `now`; it is then no longer pending.
    bool take_due_menu(Clock::time_point now);

private:
    std::chrono::milliseconds m_double_click_time;
    std::optional<Clock::time_point> m_menu_due;
    std::optional<MouseButton> m_double_pressed;
};

} // namespace shell
