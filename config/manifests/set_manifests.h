#pragma once

#include "config/manifests/manifest_map.h"
#include "shell/core/permission_table.h"

// One builder per manifest, each in the file named after its set; build_manifest_map puts
// their results under the sets' keys.
namespace kelvo::manifests {

shell::CommandSetManifest umbrella_manifest();
// The eight core sets whose grants to window `main` are exactly their default groups.
void add_core_manifests(ManifestMap& map);
shell::CommandSetManifest window_manifest();
shell::CommandSetManifest dialog_manifest();
shell::CommandSetManifest file_system_manifest();
shell::CommandSetManifest logging_manifest();
shell::CommandSetManifest process_control_manifest();
shell::CommandSetManifest updater_manifest();

// The parts of the file-system manifest, each in its own file.
void add_file_system_command_rules(shell::CommandSetManifest& manifest);
void add_file_system_scope_rules(shell::CommandSetManifest& manifest);
void add_file_system_groups(shell::CommandSetManifest& manifest);

} // namespace kelvo::manifests
