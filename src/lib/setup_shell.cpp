#include "lib/setup_shell.h"

#include "lib/tray_icon_pair.h"
#include "lib/unread_icon.h"
#include "shell/tray_presence.h"

namespace kelvo {

namespace {
constexpr char kMainLabel[] = "main";
constexpr char kQuitItem[] = "quit";
} // namespace

shell::Result<void> setup_shell(shell::Application& app)
{
    auto const icon = app.default_window_icon();
    if (!icon)
        return shell::Failure{"the application has no default window icon"};

    auto normal = shell::RgbaImage::copy_of(*icon);
    auto unread = make_unread_icon(normal);
    (void)app.manage(TrayIconPair{normal, std::move(unread)});

    shell::MenuOptions menu{{shell::MenuItemOptions{kQuitItem, "종료", true, std::nullopt}}};
    auto tray = app.build_tray(shell::TrayIconOptions{kMainLabel, std::move(normal), std::move(menu),
                                                   on_tray_menu_event, on_tray_icon_event});
    if (!tray)
        return tray.failure();

    if (auto window = app.window(kMainLabel)) {
        // The handler lives in the window's own list: strong copies of the window or the
        // application would keep both alive for ever.
        std::weak_ptr<shell::ApplicationState> weak_app = app.state();
        std::weak_ptr<shell::WindowState> weak_window = window->state();
        window->on_event([weak_app, weak_window](shell::WindowEvent& event) {
            auto app_state = weak_app.lock();
            auto window_state = weak_window.lock();
            if (app_state && window_state)
                on_main_window_event(shell::Application(app_state), shell::Window(window_state), event);
        });
    }
    return {};
}

void on_tray_menu_event(shell::Application& app, std::string const& item_id)
{
    if (item_id == kQuitItem)
        app.request_exit(0);
}

void on_tray_icon_event(shell::TrayIcon& tray, shell::TrayEvent const& event)
{
    if (event.kind != shell::TrayEvent::Kind::DoubleClick)
        return;
    auto window = tray.app().window(kMainLabel);
    if (!window)
        return;
    (void)window->show();
    (void)window->set_focus();
}

void on_main_window_event(shell::Application const& app, shell::Window const& window,
                          shell::WindowEvent& event)
{
    switch (event.kind()) {
    case shell::WindowEvent::Kind::CloseRequested: {
        event.prevent_close();
        // Hidden with no tray host showing the icon, the window could never come back, and
        // the tray's quit item would be out of reach: closing quits the way that item does.
        auto tray = app.tray_by_id(kMainLabel);
        if (tray && !shell::tray_is_shown(*tray))
            app.request_exit(0);
        else
            (void)window.hide();
        break;
    }
    case shell::WindowEvent::Kind::FocusGained: {
        (void)window.show();
        auto tray = app.tray_by_id(kMainLabel);
        auto const* pair = app.try_state<TrayIconPair>();
        if (tray && pair)
            (void)tray->set_image(pair->normal);
        break;
    }
    default:
        break;
    }
}

} // namespace kelvo
