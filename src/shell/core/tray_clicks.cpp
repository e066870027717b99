#include "shell/core/tray_clicks.h"

namespace shell {

TrayClickInterpreter::TrayClickInterpreter(std::chrono::milliseconds double_click_time)
    : m_double_click_time(double_click_time)
{
}

TrayClickInterpreter::Outcome TrayClickInterpreter::feed(Input input, MouseButton button,
                                                         TrayPoint position, TrayRect rect,
                                                         Clock::time_point now)
{
    Outcome outcome;
    switch (input) {
    case Input::Press:
        outcome.events.push_back(TrayClick{button, ButtonState::Down, position, rect});
        break;
    case Input::DoublePress:
        outcome.events.push_back(TrayDoubleClick{button, position, rect});
        outcome.menu_cancelled = m_menu_due.has_value();
        m_menu_due.reset();
        m_double_pressed = button;
        break;
    case Input::Release:
        outcome.events.push_back(TrayClick{button, ButtonState::Up, position, rect});
        if (m_double_pressed == button) {
            m_double_pressed.reset();
            break;
        }
        if (button == MouseButton::Left || button == MouseButton::Right)
            m_menu_due = now + m_double_click_time;
        break;
    }
    return outcome;
}

std::optional<TrayClickInterpreter::Clock::time_point> TrayClickInterpreter::menu_due() const
{
    return m_menu_due;
}

bool TrayClickInterpreter::take_due_menu(Clock::time_point now)
{
    if (!m_menu_due || now < *m_menu_due)
        return false;
    m_menu_due.reset();
    return true;
}

} // namespace shell
