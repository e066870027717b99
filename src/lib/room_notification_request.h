#pragma once

#include "shell/core/result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace kelvo {

using RoomId = std::int64_t;

struct RoomNotificationRequest {
    std::string title;
    std::string body;
    RoomId room_id = 0;
};

// Reads `title`, `body` and `roomId` in that order; the first one that cannot be read is the
// answer, and the later ones are not looked at.
shell::Result<RoomNotificationRequest> read_room_notification_request(nlohmann::json const& args);

} // namespace kelvo
