#pragma once

#include <optional>
#include <string_view>

namespace kelvo {

// The application's own commands, beside the shell's ready-made sets.
enum class NativeCommand { FlagUnread, SendRoomNotification };

// Exact, case-sensitive match of the whole name; anything else is not ours.
std::optional<NativeCommand> native_command_named(std::string_view name);

} // namespace kelvo
