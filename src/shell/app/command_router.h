#pragma once

#include "shell/command_set.h"

#include <string_view>
#include <vector>

namespace shell {

struct PermissionTable;

class CommandMessage;

// Prefix of the commands of the ready-made sets: "kv/<set>/<command>".
inline constexpr std::string_view kSetCommandPrefix = "kv/";

struct CommandRoutes {
    std::vector<CommandSet> sets;  // core sets first, then the ready-made sets in their order
    CommandHandler app_handler;    // the application's own commands
};

// Answers every message exactly once, unless a handler took it over:
//  - "kv/<set>/<command>": a set neither registered nor in the catalogue -> not found; the
//    permission check refuses -> its error (also for a catalogued set that is not
//    registered); an unregistered set -> not found; otherwise the set's handler, which
//    returns false -> not found;
//  - any other name: the application's handler (no grant needed); false -> not found.
// Not found is "Command " + name + " not found".
void route_command(CommandRoutes const& routes, PermissionTable const& permissions,
                   CommandMessage& message);

} // namespace shell
