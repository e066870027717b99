#pragma once

#include "shell/core/command_caller.h"
#include "shell/core/permission_table.h"
#include "shell/core/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell {

std::string not_allowed_error(std::string_view command);

// The entries that let `caller` run `command` (a ready-made set's identifier): the denied
// commands are consulted first, then the resolved grants. An entry applies when one of its
// window patterns matches the caller's window label or one of its web-view patterns the web
// view's, and its context matches the caller's origin. Fails with the not-allowed error when
// a denial applies or no grant does.
Result<std::vector<PermissionEntry>> authorize(PermissionTable const& table,
                                               std::string_view command,
                                               CommandCaller const& caller);

} // namespace shell
