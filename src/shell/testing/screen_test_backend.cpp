/*
 * Gives the test backend fixed screen geometry and window, web-view and tray calls that only keep
 * records. Window and web-view calls go through read and change. Once a window's state is no
 * longer marked as existing, these fail with a "no longer exists" message. Otherwise they return a
 * fixed value or apply the change to the WindowState, where a test can inspect it. Tray setters
 * write straight into TrayState and never fail.
 */
#include "shell/image_decode.h"
#include "shell/page_lifetime.h"
#include "shell/testing/test_backend.h"

// The screen of the test backend: one monitor, windows at fixed places, trays and menus as
// records. Enough for the command sets to run on it; the values themselves are GTK's business
// and are tested under Xvfb.
namespace shell {

namespace {

MonitorInfo the_monitor()
{
    return MonitorInfo{"test monitor", {0, 0}, {1920, 1080}, {0, 0}, {1920, 1040}, 1};
}

Failure gone(WindowState const& state)
{
    return Failure{"window " + state.label + " no longer exists"};
}

template <class T, class Read>
Result<T> read(WindowState const& state, Read value)
{
    if (!state.exists)
        return gone(state);
    return value(state);
}

template <class Apply>
Result<void> change(WindowState& state, Apply apply)
{
    if (!state.exists)
        return gone(state);
    apply(state);
    return {};
}

} // namespace

std::vector<MonitorInfo> Application::monitors() const
{
    return {the_monitor()};
}

std::optional<MonitorInfo> Application::primary_monitor() const
{
    return the_monitor();
}

std::optional<MonitorInfo> Application::monitor_at(ScreenPoint point) const
{
    auto monitor = the_monitor();
    // The bounds are half-open. (1919, 1079) is inside, while (1920, 0) and (-1, 0) give no
    // monitor.
    bool inside = point.x >= 0 && point.y >= 0 && point.x < monitor.size.width && point.y < monitor.size.height;
    return inside ? std::optional(monitor) : std::nullopt;
}

std::optional<ScreenPoint> Application::cursor_position() const
{
    return ScreenPoint{0, 0};
}

bool Application::remove_tray(std::string_view id) const
{
    // Answers whether an icon with that id existed. Removing an unknown id changes nothing.
    auto found = m_state->trays.find(id);
    if (found == m_state->trays.end())
        return false;
    m_state->trays.erase(found);
    return true;
}

// The outer rectangle (10,10, 1000x750) and the inner one (10,40, 1000x720) differ only by 30 in
// height, all of it at the top.
Result<ScreenPoint> Window::inner_position() const
{
    return read<ScreenPoint>(*m_state, [](auto const&) { return ScreenPoint{10, 40}; });
}

Result<ScreenSize> Window::inner_size() const
{
    return read<ScreenSize>(*m_state, [](auto const&) { return ScreenSize{1000, 720}; });
}

Result<ScreenPoint> Window::outer_position() const
{
    return read<ScreenPoint>(*m_state, [](auto const&) { return ScreenPoint{10, 10}; });
}

Result<ScreenSize> Window::outer_size() const
{
    return read<ScreenSize>(*m_state, [](auto const&) { return ScreenSize{1000, 750}; });
}

Result<WindowFlags> Window::flags() const
{
    // Only maximised and minimised come from the record, with minimised taken from iconified.
    // Every other flag keeps WindowFlags' default.
    return read<WindowFlags>(*m_state, [](WindowState const& window) {
        WindowFlags flags;
        flags.maximised = window.maximised;
        flags.minimised = window.iconified;
        return flags;
    });
}

Result<double> Window::scale_factor() const
{
    return read<double>(*m_state, [](auto const&) { return 1.0; });
}

Result<ColourTheme> Window::theme() const
{
    return read<ColourTheme>(*m_state, [](auto const&) { return ColourTheme::Light; });
}

Result<std::optional<MonitorInfo>> Window::current_monitor() const
{
    return read<std::optional<MonitorInfo>>(*m_state, [](auto const&) { return std::optional(the_monitor()); });
}

Result<void> Window::toggle_maximised() const
{
    return change(*m_state, [](WindowState& window) { window.maximised = !window.maximised; });
}

Result<void> Window::set_menu_bar(std::optional<MenuOptions> menu,
                                  std::function<void(std::string const&)>) const
{
    // The activation callback is ignored; only the menu is stored.
    return change(*m_state, [&](WindowState& window) { window.menu_bar = std::move(menu); });
}

Result<void> Window::pop_up_menu(MenuOptions const&, std::optional<ScreenPoint>,
                                 std::function<void(std::string const&)>) const
{
    // Does nothing beyond the existence check, so it fails only when the window is gone.
    return change(*m_state, [](WindowState&) {});
}

Result<ScreenPoint> WebView::position() const
{
    return read<ScreenPoint>(*m_state, [](auto const&) { return ScreenPoint{0, 0}; });
}

Result<ScreenSize> WebView::size() const
{
    // The web view's size is the window's inner size, so both fail together once the window is
    // gone.
    return Window(m_state).inner_size();
}

Result<void> WebView::run_editing(Editing) const
{
    return change(*m_state, [](WindowState&) {});
}

Result<void> WebView::set_inspector_open(bool open) const
{
    return change(*m_state, [open](WindowState& window) { window.inspector_open = open; });
}

void on_new_document(Window const& window, std::function<void()> handler)
{
    window.state()->new_document_handlers.push_back(std::move(handler));
}

Result<RgbaImage> decode_image_file(std::span<std::uint8_t const>, DecodeAdmission const&)
{
    return Failure{"the test backend decodes no image files"};
}

Result<void> TrayIcon::set_menu(std::optional<MenuOptions> menu) const
{
    // The tray setters succeed without any existence check.
    m_state->menu = std::move(menu);
    return {};
}

Result<void> TrayIcon::set_tooltip(std::optional<std::string> text) const
{
    m_state->tooltip = std::move(text);
    return {};
}

Result<void> TrayIcon::set_title(std::optional<std::string> text) const
{
    m_state->title = std::move(text);
    return {};
}

Result<void> TrayIcon::set_visible(bool visible) const
{
    m_state->visible = visible;
    return {};
}

Result<void> TrayIcon::set_menu_on_left_click(bool opens) const
{
    m_state->menu_on_left_click = opens;
    return {};
}

} // namespace shell
