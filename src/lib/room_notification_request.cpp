/*
 * Reads a room notification request from a command's JSON arguments, one field at a time.
 */
#include "lib/room_notification_request.h"

#include "shell/core/command_args.h"

namespace kelvo {

namespace {
constexpr char kCommand[] = "send_room_notification";
}

shell::Result<RoomNotificationRequest> read_room_notification_request(nlohmann::json const& args)
{
    // Stops at the first failing field, in the order title, body, roomId, and returns that
    // reader's failure unchanged.
    auto title = shell::read_string_arg(args, kCommand, "title");
    if (!title)
        return title.failure();
    auto body = shell::read_string_arg(args, kCommand, "body");
    if (!body)
        return body.failure();
    auto room_id = shell::read_i64_arg(args, kCommand, "roomId");
    if (!room_id)
        return room_id.failure();
    return RoomNotificationRequest{std::move(title).value(), std::move(body).value(), *room_id};
}

} // namespace kelvo
