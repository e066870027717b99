#include "shell/testing/test_backend.h"

#include "shell/tray_presence.h"

namespace shell {

Result<TrayIcon> Application::build_tray(TrayIconOptions options) const
{
    if (options.id.empty())
        return Failure{"a tray icon needs an id"};
    if (m_state->trays.contains(options.id))
        return Failure{"a tray icon " + options.id + " exists already"};
    if (options.menu)
        for (auto const& item : options.menu->items)
            if (item.id.empty())
                return Failure{"a tray menu item needs an id"};
    auto state = std::make_shared<TrayState>();
    state->id = options.id;
    state->app = m_state;
    state->image = std::move(options.image);
    state->menu = std::move(options.menu);
    state->on_menu = std::move(options.on_menu);
    state->on_event = std::move(options.on_event);
    m_state->trays.emplace(state->id, state);
    return TrayIcon(state);
}

std::optional<TrayIcon> Application::tray_by_id(std::string_view id) const
{
    auto found = m_state->trays.find(id);
    if (found == m_state->trays.end())
        return std::nullopt;
    return TrayIcon(found->second);
}

std::string TrayIcon::id() const
{
    return m_state->id;
}

Result<void> TrayIcon::set_image(RgbaImage image) const
{
    m_state->image = std::move(image);
    return {};
}

Application TrayIcon::app() const
{
    return Application(m_state->app.lock());
}

bool tray_is_shown(TrayIcon const& icon)
{
    auto app = icon.state()->app.lock();
    return app && app->tray_host;
}

namespace testing {

void send_tray_event(TrayIcon const& icon, TrayEvent const& event)
{
    TrayIcon handle = icon;
    if (icon.state()->on_event)
        icon.state()->on_event(handle, event);
}

void choose_tray_item(TrayIcon const& icon, std::string const& item_id)
{
    Application app = icon.app();
    if (icon.state()->on_menu)
        icon.state()->on_menu(app, item_id);
}

} // namespace testing
} // namespace shell
