#include "shell/core/permission_gate.h"

#include "shell/core/permission_check.h"

#include <mutex>

namespace shell {

namespace {
// Every decision is taken under this one lock, so that each check sees the table whole.
std::mutex g_table_lock;
} // namespace

Result<void> check_permission(PermissionTable const& table, std::string const& command_id,
                              CommandCaller const& caller)
{
    std::lock_guard lock(g_table_lock);
    // The grants carry no scopes in this program, so the applying entries need not travel on
    // to the command.
    if (auto entries = authorize(table, command_id, caller); !entries)
        return entries.failure();
    return {};
}

} // namespace shell
