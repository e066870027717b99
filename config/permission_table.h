#pragma once

#include "shell/core/permission_table.h"
#include "shell/core/result.h"

// The command bridge's permission data for this program. Built once at start-up, never changed.
namespace kelvo {

using PermissionTable = shell::PermissionTable;

// What window `main` may call, stored resolved: every granted command of the ready-made sets,
// each with the entries that grant it; nothing denied, no scopes, no grants needed for the
// application's own commands.
shell::Result<PermissionTable> build_permission_table();

} // namespace kelvo
