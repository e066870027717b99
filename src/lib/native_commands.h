#pragma once

#include "lib/room_notification_request.h"
#include "shell/application.h"
#include "shell/command_message.h"
#include "shell/core/notifier.h"

#include <memory>

namespace kelvo {

// The application's own commands ("flag_unread", "send_room_notification"). Answers whether
// it handled the command; the router answers "not found" for the rest.
bool dispatch_native_command(shell::CommandMessage& message);

// Switches tray icon main to its unread picture.
void flag_unread(shell::Application const& app);

// Shows a silent notification for the room; a click on it brings window main to the front
// and tells the page which room to open.
void send_room_notification(shell::Application const& app, RoomNotificationRequest request);

// Follows a shown notification: its outcome is handled when the notifier reports it (on the
// main loop), with no thread waiting meanwhile.
void follow_toast(shell::Application const& app, shell::ToastHandle& toast, RoomId room_id);
void on_toast_activated(shell::Application const& app, shell::ToastOutcome const& outcome,
                        RoomId room_id);

} // namespace kelvo
