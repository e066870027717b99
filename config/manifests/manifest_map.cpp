/*
 * Builds the map of permission manifests that the permission table carries. The umbrella entry
 * goes under its own key, one call adds the core sets, and six further sets go in under their set
 * keys.
 */
#include "config/manifests/manifest_map.h"

#include "config/manifests/set_manifests.h"
#include "shell/core/command_catalogue.h"

namespace kelvo {

ManifestMap build_manifest_map()
{
    using shell::CommandSetId;
    ManifestMap map;
    map.emplace(std::string(shell::kUmbrellaKey), manifests::umbrella_manifest());
    // Adds the core sets' manifests to the same map in a single call.
    manifests::add_core_manifests(map);
    map.emplace(shell::set_key(CommandSetId::Window), manifests::window_manifest());
    map.emplace(shell::set_key(CommandSetId::Dialog), manifests::dialog_manifest());
    map.emplace(shell::set_key(CommandSetId::FileSystem), manifests::file_system_manifest());
    map.emplace(shell::set_key(CommandSetId::Logging), manifests::logging_manifest());
    map.emplace(shell::set_key(CommandSetId::ProcessControl), manifests::process_control_manifest());
    map.emplace(shell::set_key(CommandSetId::Updater), manifests::updater_manifest());
    return map;
}

} // namespace kelvo
