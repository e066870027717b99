#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

namespace {

// The core sets whose default groups the umbrella's default group gathers, in its order.
constexpr CommandSetId kGathered[] = {
    CommandSetId::Path,        CommandSetId::Event, CommandSetId::Window,
    CommandSetId::WebView,     CommandSetId::Application, CommandSetId::Image,
    CommandSetId::Resource,    CommandSetId::Menu,  CommandSetId::Tray,
};

} // namespace

CommandSetManifest umbrella_manifest()
{
    std::vector<std::string> members;
    members.reserve(std::size(kGathered));
    for (CommandSetId set : kGathered)
        members.push_back(shell::group_reference(set, shell::kDefaultGroup));
    CommandSetManifest manifest;
    manifest.default_group = group(std::string(shell::kDefaultGroup), std::move(members));
    return manifest;
}

} // namespace kelvo::manifests
