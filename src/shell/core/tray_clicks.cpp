/*
 * Turns each press, double press or release into one TrayEvent and keeps the timing of the delayed
 * menu. feed schedules or cancels the pop-up. The caller reads menu_due to learn when to wake,
 * then calls take_due_menu to open the menu.
 */
#include "shell/core/tray_clicks.h"

namespace shell {

TrayClickInterpreter::TrayClickInterpreter(std::chrono::milliseconds double_click_time)
    : m_double_click_time(double_click_time)
{
}

TrayClickInterpreter::Outcome TrayClickInterpreter::feed(Input input, MouseButton button,
                                                         double x, double y,
                                                         TrayEvent::Rect rect,
                                                         Clock::time_point now)
{
    Outcome outcome;
    TrayEvent event;
    event.button = button;
    event.x = x;
    event.y = y;
    event.icon_rect = rect;
    switch (input) {
    case Input::Press:
        event.kind = TrayEvent::Kind::Click;
        event.button_down = true;
        break;
    case Input::DoublePress:
        event.kind = TrayEvent::Kind::DoubleClick;
        // A cancel is reported only when a pop-up was pending. The button is then remembered, so
        // that its release schedules nothing.
        outcome.menu_cancelled = m_menu_due.has_value();
        m_menu_due.reset();
        m_double_pressed = button;
        break;
    case Input::Release:
        event.kind = TrayEvent::Kind::Click;
        event.button_down = false;
        // Take left press, release (menu due at now plus the double-click time), double press
        // (menu cancelled), then left release: the mark is cleared and nothing is scheduled. A
        // middle release never schedules a menu.
        if (m_double_pressed == button)
            m_double_pressed.reset();
        else if (button == MouseButton::Left || button == MouseButton::Right)
            m_menu_due = now + m_double_click_time;
        break;
    }
    outcome.events.push_back(event);
    return outcome;
}

std::optional<TrayClickInterpreter::Clock::time_point> TrayClickInterpreter::menu_due() const
{
    return m_menu_due;
}

bool TrayClickInterpreter::take_due_menu(Clock::time_point now)
{
    // With a 400 ms double-click time and the menu due at t+400, a call at t+399 returns false and
    // a call at t+400 returns true, once only.
    if (!m_menu_due || now < *m_menu_due)
        return false;
    m_menu_due.reset();
    return true;
}

} // namespace shell
