#pragma once

#include "shell/core/command_caller.h"
#include "shell/core/result.h"

#include <string>

namespace shell {

struct PermissionTable;

// Whether the permission table lets this caller run a ready-made set's command (its full
// identifier, "kv/<set>/<command>"). The failure's message is the error text the page gets.
// The router (command_router.cpp) calls it for every set command; nothing else decides.
Result<void> check_permission(PermissionTable const& table, std::string const& command_id,
                              CommandCaller const& caller);

} // namespace shell
