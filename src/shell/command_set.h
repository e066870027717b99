#pragma once

#include <functional>
#include <string>

namespace shell {

class Application;
class CommandMessage;
class Window;

// Handles one command message. Returns whether it knew the command: a handler that returns
// true has answered the message (or keeps a copy of it and answers later); false makes the
// router answer "Command <name> not found".
using CommandHandler = std::function<bool(CommandMessage&)>;

// Runs once for each window, as soon as its web view carries the bridge: for a set whose
// events follow the window (its focus) or its page (a new document).
using WindowHook = std::function<void(Application const&, Window const&)>;

// A ready-made command set. The page calls its commands as "kv/<name>/<command>"; every such
// call passes the permission check first (see command_router.h).
struct CommandSet {
    std::string name;
    CommandHandler handler;
    WindowHook on_window{};
};

} // namespace shell
