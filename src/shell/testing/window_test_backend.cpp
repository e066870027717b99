#include "shell/testing/test_backend.h"

#include "shell/tray_presence.h"

namespace shell {

namespace {

Failure gone(WindowState const& state)
{
    return Failure{"window " + state.label + " no longer exists"};
}

// Every action of a window that no longer exists fails the same way.
template <class Change>
Result<void> change(WindowState& state, Change apply)
{
    // The check comes before apply, so a window that is gone keeps its recorded state unchanged.
    if (!state.exists)
        return gone(state);
    apply(state);
    return {};
}

} // namespace

std::string Window::label() const
{
    return m_state->label;
}

std::string Window::title() const
{
    // The label doubles as the title while the window exists; once it is gone the title is empty,
    // not a failure.
    return m_state->exists ? m_state->label : std::string();
}

Result<void> Window::show() const
{
    // Showing also clears `iconified`, so a show after iconify_window undoes the minimised state.
    return change(*m_state, [](WindowState& window) {
        window.visible = true;
        window.iconified = false;
    });
}

Result<void> Window::hide() const
{
    return change(*m_state, [](WindowState& window) { window.visible = false; });
}

Result<void> Window::set_focus() const
{
    // Focusing a window also makes it visible.
    return change(*m_state, [](WindowState& window) { window.visible = window.focused = true; });
}

Result<void> Window::set_focus_for_activation(std::string const& activation_token) const
{
    return change(*m_state, [&](WindowState& window) {
        // Tokens are appended in call order, so a test can check which activation token each focus
        // carried.
        window.activation_tokens.push_back(activation_token);
        window.visible = window.focused = true;
    });
}

// The kind is not recorded; only the number of requests is counted.
Result<void> Window::request_attention(AttentionKind) const
{
    return change(*m_state, [](WindowState& window) { ++window.attention_requests; });
}

Result<bool> Window::is_focused() const
{
    // Queries fail the same way actions do, rather than reporting a stale flag.
    if (!m_state->exists)
        return gone(*m_state);
    return m_state->focused;
}

Result<bool> Window::is_visible() const
{
    if (!m_state->exists)
        return gone(*m_state);
    return m_state->visible;
}

void Window::on_event(WindowEventHandler handler) const
{
    // Handlers are kept in registration order, which is the order send_window_event calls them.
    m_state->handlers.push_back(std::move(handler));
}

Result<void> WebView::evaluate(std::string const& script) const
{
    return change(*m_state, [&](WindowState& window) { window.scripts.push_back(script); });
}

std::string WebView::label() const
{
    // A temporary Window over the same state, so a web view and its window report one label.
    return Window(m_state).label();
}

std::string WebView::url() const
{
    return {};
}

Result<void> iconify_window(Window const& window)
{
    return change(*window.state(), [](WindowState& state) { state.iconified = true; });
}

namespace testing {

WindowEvent send_window_event(Window const& window, WindowEvent::Kind kind)
{
    WindowEvent event(kind);
    // The handler list is copied first, so a handler that registers another during the loop cannot
    // disturb the iteration; the new one is not called for this event.
    auto handlers = window.state()->handlers;
    for (auto& handler : handlers)
        handler(event);
    return event;
}

std::vector<OpenSaveDialog>& open_save_dialogs()
{
    // One list for the whole process; entries stay until a test removes them.
    static std::vector<OpenSaveDialog> dialogs;
    return dialogs;
}

} // namespace testing

void show_save_dialog(Window const& parent, std::string const& default_name, SavePathChosen done)
{
    // The callback is not called here; it waits in the list with the parent's label and the
    // default name until a test answers it.
    testing::open_save_dialogs().push_back({parent.label(), default_name, std::move(done)});
}

} // namespace shell
