#include "shell/testing/test_backend.h"

#include "shell/tray_presence.h"

namespace shell {

namespace {

Failure gone(WindowState const& state)
{
    return Failure{"window " + state.label + " no longer exists"};
}

} // namespace

std::string Window::label() const
{
    return m_state->label;
}

std::string Window::title() const
{
    return m_state->exists ? m_state->label : std::string();
}

Result<void> Window::show() const
{
    if (!m_state->exists)
        return gone(*m_state);
    m_state->visible = true;
    m_state->iconified = false;
    return {};
}

Result<void> Window::hide() const
{
    if (!m_state->exists)
        return gone(*m_state);
    m_state->visible = false;
    return {};
}

Result<void> Window::set_focus() const
{
    if (!m_state->exists)
        return gone(*m_state);
    m_state->visible = true;
    m_state->focused = true;
    return {};
}

Result<void> Window::set_focus_for_activation(std::string const& activation_token) const
{
    if (!m_state->exists)
        return gone(*m_state);
    m_state->activation_tokens.push_back(activation_token);
    return set_focus();
}

Result<void> Window::request_attention(AttentionKind) const
{
    if (!m_state->exists)
        return gone(*m_state);
    ++m_state->attention_requests;
    return {};
}

Result<bool> Window::is_focused() const
{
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
    m_state->handlers.push_back(std::move(handler));
}

std::string WebView::label() const
{
    return m_state->label;
}

Result<void> WebView::evaluate(std::string const& script) const
{
    if (!m_state->exists)
        return gone(*m_state);
    m_state->scripts.push_back(script);
    return {};
}

std::string WebView::url() const
{
    return {};
}

Result<void> iconify_window(Window const& window)
{
    if (!window.state()->exists)
        return gone(*window.state());
    window.state()->iconified = true;
    return {};
}

namespace testing {

WindowEvent send_window_event(Window const& window, WindowEvent::Kind kind)
{
    WindowEvent event(kind);
    auto handlers = window.state()->handlers;
    for (auto& handler : handlers)
        handler(event);
    return event;
}

std::vector<OpenSaveDialog>& open_save_dialogs()
{
    static std::vector<OpenSaveDialog> dialogs;
    return dialogs;
}

} // namespace testing

void show_save_dialog(Window const& parent, std::string const& default_name, SavePathChosen done)
{
    testing::open_save_dialogs().push_back({parent.label(), default_name, std::move(done)});
}

} // namespace shell
