#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

#include <nlohmann/json.hpp>

namespace kelvo::manifests {

namespace {

using shell::BaseFolder;
using shell::ScopeReach;

// What the application-folders rules stand for, in the order their entries list them.
constexpr BaseFolder kAppFolders[] = {BaseFolder::AppConfig, BaseFolder::AppData,
                                      BaseFolder::AppLocalData, BaseFolder::AppCache,
                                      BaseFolder::AppLog};

constexpr ScopeReach kReaches[] = {ScopeReach::FolderAndEntries, ScopeReach::FolderOnly,
                                   ScopeReach::Recursive};

nlohmann::json path_entry(std::string pattern) { return nlohmann::json{{"path", std::move(pattern)}}; }

// The folder itself first, then what lies inside it as far as the reach goes.
void append_entries(std::vector<nlohmann::json>& entries, BaseFolder folder, ScopeReach reach)
{
    auto placeholder = shell::folder_placeholder(folder);
    entries.push_back(path_entry(placeholder));
    switch (reach) {
    case ScopeReach::FolderAndEntries: entries.push_back(path_entry(placeholder + "/*")); break;
    case ScopeReach::FolderOnly: break;
    case ScopeReach::Recursive: entries.push_back(path_entry(placeholder + "/**")); break;
    }
}

PermissionRule scope_rule(BaseFolder folder, ScopeReach reach)
{
    std::vector<nlohmann::json> entries;
    if (folder == BaseFolder::AppFolders) {
        for (BaseFolder own : kAppFolders)
            append_entries(entries, own, reach);
    } else {
        append_entries(entries, folder, reach);
    }
    PermissionRule rule;
    rule.identifier = shell::fs_scope_rule_id(folder, reach);
    rule.scope_allow = std::move(entries);
    return rule;
}

} // namespace

void add_file_system_scope_rules(CommandSetManifest& manifest)
{
    for (int folder = 0; folder < shell::kBaseFolderCount; ++folder)
        for (ScopeReach reach : kReaches)
            add_rule(manifest, scope_rule(static_cast<BaseFolder>(folder), reach));

    // A scope rule whose scope is empty: it reaches no path and names no command.
    PermissionRule empty;
    empty.identifier = std::string(shell::kFsEmptyScopeRule);
    empty.scope_allow.emplace();
    add_rule(manifest, std::move(empty));
}

} // namespace kelvo::manifests
