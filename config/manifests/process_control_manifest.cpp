#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

// Both commands are in the default group; window `main` is granted only the restart, through
// its own rule, not through this group.
CommandSetManifest process_control_manifest()
{
    static constexpr Command kDefaultMembers[] = {Command::ProcessExit, Command::ProcessRestart};
    return pattern_manifest(CommandSetId::ProcessControl, kDefaultMembers);
}

} // namespace kelvo::manifests
