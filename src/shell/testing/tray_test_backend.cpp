/*
 * Creates and drives tray icons for the test backend. build_tray checks the request with
 * check_new_tray, then records a TrayState under its id in the application's trays. The testing
 * helpers call the stored handlers as if the user had acted on the icon.
 */
#include "shell/testing/test_backend.h"

#include "shell/tray_presence.h"

namespace shell {

Result<TrayIcon> Application::build_tray(TrayIconOptions options) const
{
    if (auto fits = check_new_tray(*m_state, options); !fits)
        return fits.failure();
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
    // An icon counts as shown only while its application is alive and tray_host is set. Clearing
    // tray_host makes every icon of that application report hidden.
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
