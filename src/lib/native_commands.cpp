#include "lib/native_commands.h"

#include "shell/context/app_context.h"
#include "lib/native_command.h"
#include "lib/toast_attribution.h"
#include "lib/tray_icon_pair.h"
#include "shell/executable_folder.h"


namespace kelvo {

namespace {

constexpr char kMainLabel[] = "main";
constexpr char kClickedEvent[] = "notification-clicked";

} // namespace

bool dispatch_native_command(shell::CommandMessage& message)
{
    auto const command = native_command_named(message.command());
    if (!command)
        return false;
    auto const& app = message.app();
    switch (*command) {
    case NativeCommand::FlagUnread:
        flag_unread(app);
        message.reply(nullptr);
        break;
    case NativeCommand::SendRoomNotification: {
        // Text the reader refused is answered with the reader's own reason, not as if the
        // keys were missing.
        auto args = message.args();
        if (!args) {
            message.reply_error(args.error());
            break;
        }
        auto request = read_room_notification_request(*args);
        if (!request) {
            message.reply_error(request.error());
            break;
        }
        send_room_notification(app, std::move(request).value());
        message.reply(nullptr);
        break;
    }
    }
    return true;
}

void flag_unread(shell::Application const& app)
{
    auto tray = app.tray_by_id(kMainLabel);
    auto const* pair = app.try_state<TrayIconPair>();
    if (tray && pair)
        (void)tray->set_image(pair->unread);
}

void send_room_notification(shell::Application const& app, RoomNotificationRequest request)
{
    auto const& identity = app.context().config.identity;
    auto const folder = shell::executable_folder_text();
    auto app_id = toast_app_id(folder ? std::optional<std::string_view>(*folder) : std::nullopt,
                               identity.identifier);
    shell::Toast toast{app_id ? identity.product_name : std::string(), std::move(request.title),
                       std::move(request.body), std::move(app_id)};
    RoomId const room_id = request.room_id;
    // Weak: the notifier belongs to the application and may keep the callback a while.
    std::weak_ptr<shell::ApplicationState> weak = app.state();
    app.notifier().show(std::move(toast), [weak, room_id](auto shown) {
        auto state = weak.lock();
        // A notification that could not be shown is not followed; the failure is dropped.
        if (state && shown)
            follow_toast(shell::Application(state), *shown.value(), room_id);
    });
}

void follow_toast(shell::Application const& app, shell::ToastHandle& toast, RoomId room_id)
{
    // Weak: a notification left on screen must not keep the application alive.
    std::weak_ptr<shell::ApplicationState> weak = app.state();
    toast.when_settled([weak, room_id](shell::Result<shell::ToastOutcome> const& outcome) {
        auto state = weak.lock();
        if (state && outcome)
            on_toast_activated(shell::Application(state), outcome.value(), room_id);
    });
}

void on_toast_activated(shell::Application const& app, shell::ToastOutcome const& outcome,
                        RoomId room_id)
{
    if (outcome.kind != shell::ToastOutcome::Kind::Activated)
        return;
    // Window actions belong to the main loop; the event is posted behind them, so the page
    // hears of the click after the window is in front.
    std::weak_ptr<shell::ApplicationState> weak = app.state();
    app.post_to_main(weak, [weak, token = outcome.activation_token] {
        auto state = weak.lock();
        if (!state)
            return;
        if (auto window = shell::Application(state).window(kMainLabel))
            (void)window->set_focus_for_activation(token);
    });
    (void)app.emit(kClickedEvent, room_id);
}

} // namespace kelvo
