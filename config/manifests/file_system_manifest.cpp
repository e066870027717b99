#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

// The default group creates and deeply reads the application folders and ends with the
// closing denial group; window `main` is granted none of it.
CommandSetManifest file_system_manifest()
{
    CommandSetManifest manifest;
    add_file_system_command_rules(manifest);
    add_file_system_scope_rules(manifest);
    add_file_system_groups(manifest);
    manifest.default_group =
        group(std::string(shell::kDefaultGroup),
              {std::string(shell::fs_bundle_rule_id(shell::FsBundleRule::AppFoldersCreate)),
               std::string(shell::fs_bundle_rule_id(shell::FsBundleRule::AppFoldersDeepReads)),
               std::string(shell::kFsClosingDenialGroup)});
    return manifest;
}

} // namespace kelvo::manifests
