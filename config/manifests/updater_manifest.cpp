#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

// The group follows the steps of an update (check, download, install, both at once), not the
// byte order of the rule identifiers.
CommandSetManifest updater_manifest()
{
    static constexpr Command kDefaultMembers[] = {Command::UpdaterCheck, Command::UpdaterDownload,
                                                  Command::UpdaterInstall,
                                                  Command::UpdaterDownloadAndInstall};
    return pattern_manifest(CommandSetId::Updater, kDefaultMembers);
}

} // namespace kelvo::manifests
