#pragma once

// The command bridge's permission data. Built once at start-up and never changed.
// FIXME: empty until the permission catalogue lands: an empty table grants nothing, so every
// ready-made set command is refused while the application's own commands still work.

namespace kelvo {

struct PermissionTable {
};

} // namespace kelvo
