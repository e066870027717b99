#include "shell/core/permission_gate.h"

#include "config/permission_table.h"

namespace shell {

// FIXME: the permission catalogue replaces this: with an empty table nothing is granted.
Result<void> check_permission(kelvo::PermissionTable const&, std::string const& command_id,
                              CommandCaller const&)
{
    return Failure{"Command " + command_id + " not allowed"};
}

} // namespace shell
