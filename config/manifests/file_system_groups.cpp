#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

namespace {

using shell::BaseFolder;
using shell::FolderAccess;
using shell::FsBundleRule;
using shell::ScopeReach;

// Each kind of folder access joins one family of commands with how far into the folder it
// reaches. Plain metadata stops at the folder itself; plain reads and writes reach its direct
// entries too.
struct AccessKind {
    FolderAccess access;
    FsBundleRule bundle;
    ScopeReach reach;
};

constexpr AccessKind kKinds[] = {
    {FolderAccess::Metadata, FsBundleRule::Metadata, ScopeReach::FolderOnly},
    {FolderAccess::MetadataRecursive, FsBundleRule::Metadata, ScopeReach::Recursive},
    {FolderAccess::Read, FsBundleRule::AllReads, ScopeReach::FolderAndEntries},
    {FolderAccess::ReadRecursive, FsBundleRule::AllReads, ScopeReach::Recursive},
    {FolderAccess::Write, FsBundleRule::AllWrites, ScopeReach::FolderAndEntries},
    {FolderAccess::WriteRecursive, FsBundleRule::AllWrites, ScopeReach::Recursive},
};

} // namespace

void add_file_system_groups(CommandSetManifest& manifest)
{
    for (int index = 0; index < shell::kBaseFolderCount; ++index) {
        auto const folder = static_cast<BaseFolder>(index);
        for (auto const& kind : kKinds)
            add_group(manifest, group(shell::fs_folder_group_id(folder, kind.access),
                                      {std::string(shell::fs_bundle_rule_id(kind.bundle)),
                                       shell::fs_scope_rule_id(folder, kind.reach)}));
    }
    add_group(manifest, group(std::string(shell::kFsClosingDenialGroup),
                              {std::string(shell::fs_view_data_rule_id(shell::FsViewDataRule::Linux)),
                               std::string(shell::fs_view_data_rule_id(shell::FsViewDataRule::Windows))}));
}

} // namespace kelvo::manifests
