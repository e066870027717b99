#pragma once

#include "shell/core/result.h"
#include "shell/display.h"
#include "shell/tray.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace shell {

struct WindowState;  // the platform's window, defined by the backend (gtk/window_gtk.h)

enum class AttentionKind { Informational, Critical };

// What happens to a window, delivered to every handler attached with Window::on_event.
class WindowEvent {
public:
    enum class Kind { CloseRequested, Destroyed, FocusGained, FocusLost, Resized, Moved,
                      ScaleFactorChanged, ThemeChanged, DragDrop };

    explicit WindowEvent(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    // Only meaningful for CloseRequested: the window stays open when any handler prevents it.
    void prevent_close() { m_close_prevented = true; }
    bool close_prevented() const { return m_close_prevented; }

private:
    Kind m_kind;
    bool m_close_prevented = false;
};

using WindowEventHandler = std::function<void(WindowEvent&)>;

// The one web view of a window.
class WebView {
public:
    explicit WebView(std::shared_ptr<WindowState> state) : m_state(std::move(state)) {}
    std::string label() const;
    // Runs a script in the main frame; its result is not waited for. For the bridge's event
    // delivery and the test probe.
    Result<void> evaluate(std::string const& script) const;
    // The address of the main frame's current document.
    std::string url() const;
    // The web view's place inside its window and its size, in physical pixels.
    Result<ScreenPoint> position() const;
    Result<ScreenSize> size() const;
    // Runs one of the web view's editing commands on its focused content.
    enum class Editing { Undo, Redo, Cut, Copy, Paste, SelectAll };
    Result<void> run_editing(Editing command) const;
    // Opens or closes the developer tools of this web view.
    Result<void> set_inspector_open(bool open) const;

private:
    std::shared_ptr<WindowState> m_state;
};

// A handle to one window. Copies refer to the same window; a handle may outlive the window,
// and then every operation fails or answers false. Main thread only: a worker posts to the
// main loop first (Application::post_to_main).
class Window {
public:
    explicit Window(std::shared_ptr<WindowState> state) : m_state(std::move(state)) {}

    std::string label() const;
    std::string title() const;

    Result<void> show() const;
    Result<void> hide() const;
    Result<void> set_focus() const;
    // Shows the window and brings it to the front for something the user did elsewhere (a
    // click on a notification). The desktop's token for that act lets the window past a
    // window manager's focus-stealing prevention; an empty token is plain set_focus.
    Result<void> set_focus_for_activation(std::string const& activation_token) const;
    Result<void> request_attention(AttentionKind kind) const;
    Result<bool> is_focused() const;
    Result<bool> is_visible() const;

    // Geometry in physical pixels: the inner box is the window's content, the outer one
    // includes the frame the window manager draws around it.
    Result<ScreenPoint> inner_position() const;
    Result<ScreenSize> inner_size() const;
    Result<ScreenPoint> outer_position() const;
    Result<ScreenSize> outer_size() const;
    Result<WindowFlags> flags() const;
    Result<double> scale_factor() const;
    Result<ColourTheme> theme() const;
    // The monitor that holds most of the window; nothing when it is on none.
    Result<std::optional<MonitorInfo>> current_monitor() const;
    // Maximises the window, or restores it when it is maximised (a resizable window only).
    Result<void> toggle_maximised() const;

    // A menu bar above the web view (none: no menu bar), and a pop-up menu at a point of the
    // window (physical pixels from its inner origin; none: at the pointer). Each activation
    // reports the item's id to `on_item`.
    Result<void> set_menu_bar(std::optional<MenuOptions> menu,
                              std::function<void(std::string const&)> on_item) const;
    Result<void> pop_up_menu(MenuOptions const& menu, std::optional<ScreenPoint> at,
                             std::function<void(std::string const&)> on_item) const;

    // Handlers run on the main thread in the order attached. Several may be attached.
    void on_event(WindowEventHandler handler) const;

    WebView web_view() const { return WebView(m_state); }

    // For the backend's glue (gtk/window_gtk.h) only.
    std::shared_ptr<WindowState> const& state() const { return m_state; }

private:
    std::shared_ptr<WindowState> m_state;
};

} // namespace shell
