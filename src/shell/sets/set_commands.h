#pragma once

#include "shell/command_message.h"
#include "shell/command_set.h"
#include "shell/core/command_catalogue.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The role of the message's command when the catalogue knows it in that set; nothing makes
// the router answer "not found".
std::optional<Command> command_of(CommandMessage const& message, CommandSetId set);

// The arguments of a message that this set handles; when they cannot be read, the message is
// answered with the reader's reason and there are none. They live as long as the message.
nlohmann::json const* args_or_reply(CommandMessage& message);

// The answer of a command that exists (and may be granted) but that this shell does not carry.
std::string not_supported_text(std::string_view identifier);
bool reply_not_supported(CommandMessage& message);

// A set none of whose commands this shell carries: each answers not supported.
CommandSet unsupported_command_set(CommandSetId set);

} // namespace shell
