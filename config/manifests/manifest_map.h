#pragma once

#include "shell/core/permission_table.h"

// The permission manifests of every ready-made command set: which rules and groups each set
// offers. They are the shell's input beside the resolved grants; the decision at a call reads
// the grants alone.
namespace kelvo {

using ManifestMap = decltype(shell::PermissionTable::manifests);

// Builds all fifteen manifests (the umbrella entry and one per command set) from the
// catalogue and constant tables, reading and parsing nothing. Called once on the start-up
// thread; kept separate so that the cost of start-up can be timed on its own.
ManifestMap build_manifest_map();

} // namespace kelvo
