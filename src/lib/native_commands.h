#pragma once

#include "shell/command_message.h"

namespace kelvo {

// The application's own commands ("flag_unread", "send_room_notification"). Answers whether
// it handled the command; the router answers "not found" for the rest.
bool dispatch_native_command(shell::CommandMessage& message);

} // namespace kelvo
