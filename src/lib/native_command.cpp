/*
 * Maps wire names to the application's own commands; any other name yields nullopt, to be passed
 * on.
 */
#include "lib/native_command.h"

namespace kelvo {

std::optional<NativeCommand> native_command_named(std::string_view name)
{
    if (name == "send_room_notification")
        return NativeCommand::SendRoomNotification;
    if (name == "flag_unread")
        return NativeCommand::FlagUnread;
    return std::nullopt;
}

} // namespace kelvo
