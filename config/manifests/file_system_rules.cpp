#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

#include <optional>

namespace kelvo::manifests {

namespace {

using C = Command;
using shell::BaseFolder;
using shell::FsBundleRule;
using shell::ScopeReach;

// Two allowing rules take companions along: writing a whole file needs the file opened and
// written to, and a line-by-line reading is useless without its next lines. Their denying
// rules still deny the one command.
struct Companions {
    Command command;
    std::span<Command const> also_allowed;
};

constexpr Command kWriteFileCompanions[] = {C::FsOpen, C::FsWrite};
constexpr Command kLinesBeginCompanions[] = {C::FsLinesNext};

constexpr Companions kCompanions[] = {
    {C::FsWriteFile, kWriteFileCompanions},
    {C::FsLinesBegin, kLinesBeginCompanions},
};

// Rules that allow a family of commands at once, each list in its stored order.
constexpr Command kAllReads[] = {
    C::FsListFolder, C::FsReadFile, C::FsRead, C::FsOpen, C::FsReadTextFile, C::FsLinesBegin,
    C::FsLinesNext, C::FsSeek, C::FsStatus, C::FsStatusOfLink, C::FsStatusOfOpen, C::FsExists,
    C::FsWatch, C::FsUnwatch,
};
constexpr Command kFolderReads[] = {
    C::FsListFolder, C::FsStatus, C::FsStatusOfLink, C::FsStatusOfOpen, C::FsExists,
};
constexpr Command kFileReads[] = {
    C::FsReadFile, C::FsRead, C::FsOpen, C::FsReadTextFile, C::FsLinesBegin, C::FsLinesNext,
    C::FsSeek, C::FsStatus, C::FsStatusOfLink, C::FsStatusOfOpen, C::FsExists,
};
constexpr Command kMetadata[] = {
    C::FsListFolder, C::FsStatus, C::FsStatusOfLink, C::FsStatusOfOpen, C::FsExists, C::FsSize,
};
constexpr Command kAllWrites[] = {
    C::FsMakeFolder, C::FsCreate, C::FsCopy, C::FsRemove, C::FsRename, C::FsTruncate,
    C::FsTruncateOpen, C::FsWrite, C::FsWriteFile, C::FsWriteTextFile,
};
constexpr Command kFileWrites[] = {
    C::FsCreate, C::FsCopy, C::FsRemove, C::FsRename, C::FsTruncate, C::FsTruncateOpen, C::FsWrite,
    C::FsWriteFile, C::FsWriteTextFile,
};
constexpr Command kAppFoldersCreate[] = {C::FsMakeFolder};
constexpr Command kAppFoldersDeepReads[] = {
    C::FsListFolder, C::FsReadFile, C::FsReadTextFile, C::FsLinesBegin, C::FsLinesNext, C::FsExists,
};

struct Bundle {
    FsBundleRule rule;
    std::span<Command const> commands;
    // The two application-folder rules end their allowed list with the identifier of one of
    // the application folders' scope rules. It names no command, so it allows nothing by
    // itself, and the rule carries no scope of its own.
    std::optional<ScopeReach> app_folders_scope;
};

constexpr Bundle kBundles[] = {
    {FsBundleRule::AllReads, kAllReads, std::nullopt},
    {FsBundleRule::FolderReads, kFolderReads, std::nullopt},
    {FsBundleRule::FileReads, kFileReads, std::nullopt},
    {FsBundleRule::Metadata, kMetadata, std::nullopt},
    {FsBundleRule::AllWrites, kAllWrites, std::nullopt},
    {FsBundleRule::FileWrites, kFileWrites, std::nullopt},
    {FsBundleRule::AppFoldersCreate, kAppFoldersCreate, ScopeReach::FolderOnly},
    {FsBundleRule::AppFoldersDeepReads, kAppFoldersDeepReads, ScopeReach::Recursive},
};

std::vector<std::string> names_of(std::span<Command const> commands)
{
    std::vector<std::string> names;
    names.reserve(commands.size() + 1);
    for (Command command : commands)
        names.push_back(command_name(command));
    return names;
}

} // namespace

void add_file_system_command_rules(CommandSetManifest& manifest)
{
    add_command_rules(manifest, CommandSetId::FileSystem);
    for (auto const& row : kCompanions) {
        auto& allowed = manifest.rules.at(shell::allow_rule_id(row.command)).allowed_commands;
        for (Command companion : row.also_allowed)
            allowed.push_back(command_name(companion));
    }

    // They stand for the web view's own data folders and carry nothing, so they deny nothing.
    for (auto rule : {shell::FsViewDataRule::Linux, shell::FsViewDataRule::Windows})
        add_rule(manifest, denying_rule(std::string(shell::fs_view_data_rule_id(rule)), {}));

    for (auto const& bundle : kBundles) {
        auto names = names_of(bundle.commands);
        if (bundle.app_folders_scope)
            names.push_back(shell::fs_scope_rule_id(BaseFolder::AppFolders, *bundle.app_folders_scope));
        add_rule(manifest, allowing_rule(std::string(shell::fs_bundle_rule_id(bundle.rule)), std::move(names)));
    }
}

} // namespace kelvo::manifests
