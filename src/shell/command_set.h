#pragma once

#include <functional>
#include <string>

namespace shell {

class CommandMessage;

// Handles one command message. Returns whether it knew the command: a handler that returns
// true has answered the message (or keeps a copy of it and answers later); false makes the
// router answer "Command <name> not found".
using CommandHandler = std::function<bool(CommandMessage&)>;

// A ready-made command set. The page calls its commands as "kv/<name>/<command>"; every such
// call passes the permission check first (see command_router.h).
struct CommandSet {
    std::string name;
    CommandHandler handler;
};

} // namespace shell
