/*
 * Checks the permission manifests built by build_manifest_map for the file-system and dialog
 * command sets: exact rule and group counts, which commands each allow and deny rule names, how
 * the bundle rules relate to each other, and how far each folder group's scope patterns reach. The
 * fixture builds the map once per suite and reads it through files() and dialogs(), while in_files
 * and in_dialogs expand a rule or group into the commands it allows or denies and its scope
 * entries. Reach is judged by pattern_reaches, a small matcher for the three pattern forms,
 * applied to folder placeholders in place of real paths.
 */
#include "config/manifests/manifest_map.h"
#include "manifest_expansion.h"
#include "shell/core/command_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using shell::BaseFolder;
using shell::Command;
using shell::CommandSetId;
using shell::DialogKind;
using shell::FolderAccess;
using shell::FsBundleRule;
using shell::ScopeReach;

// The catalogue's name for a command, which is how rules list the commands they allow or deny.
std::string name(Command command) { return std::string(shell::command_info(command).name); }

std::vector<std::string> names(std::initializer_list<Command> commands)
{
    std::vector<std::string> out;
    for (Command command : commands)
        out.push_back(name(command));
    return out;
}

// Keeps the names of an expansion's entries in order, so they can be compared with names() of a
// command list.
std::vector<std::string> names(std::vector<manifest_test::Named> const& named)
{
    std::vector<std::string> out;
    for (auto const& n : named)
        out.push_back(n.name);
    return out;
}

// Builds the full identifier from the command prefix, the file-system set name, a slash and the
// entry; a bundle also lists rule ids, and those fail this lookup.
bool is_file_command(std::string const& entry)
{
    std::string identifier(shell::kCommandPrefix);
    identifier.append(shell::command_set_info(CommandSetId::FileSystem).name).append("/").append(entry);
    return shell::find_command(identifier).has_value();
}

// How far a scope path pattern reaches, by its meaning: the folder itself, "/*" each entry
// directly inside it, "/**" every entry at any depth below it. The tests use the folder's
// placeholder as the folder's path.
bool pattern_reaches(std::string const& pattern, std::string const& path)
{
    auto ends_with = [&](std::string_view tail) {
        return pattern.size() >= tail.size() && pattern.compare(pattern.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends_with("/**")) {
        auto folder = pattern.substr(0, pattern.size() - 2);
        return path.rfind(folder, 0) == 0 && path.size() > folder.size();
    }
    if (ends_with("/*")) {
        auto folder = pattern.substr(0, pattern.size() - 1);
        return path.rfind(folder, 0) == 0 && path.size() > folder.size()
            && path.find('/', folder.size()) == std::string::npos;
    }
    // Any other pattern reaches only the identical path.
    return path == pattern;
}

bool scope_reaches(std::vector<nlohmann::json> const& scope, std::string const& path)
{
    // A path is reached when any single entry reaches it; an empty scope reaches nothing.
    return std::any_of(scope.begin(), scope.end(), [&](nlohmann::json const& entry) {
        return pattern_reaches(entry.at("path").get<std::string>(), path);
    });
}

class FileAndDialogManifestTest : public testing::Test {
protected:
    // Built once for the whole suite and freed in TearDownTestSuite, so each test reads the same
    // map and none may change it.
    static void SetUpTestSuite() { s_map = new kelvo::ManifestMap(kelvo::build_manifest_map()); }
    static void TearDownTestSuite() { delete s_map; }

    static shell::CommandSetManifest const& files() { return s_map->at(shell::set_key(CommandSetId::FileSystem)); }
    static shell::CommandSetManifest const& dialogs() { return s_map->at(shell::set_key(CommandSetId::Dialog)); }
    static manifest_test::Expansion in_files(std::string const& member)
    {
        return manifest_test::expand(*s_map, shell::set_key(CommandSetId::FileSystem), member);
    }
    static manifest_test::Expansion in_dialogs(std::string const& member)
    {
        return manifest_test::expand(*s_map, shell::set_key(CommandSetId::Dialog), member);
    }
    // Looks a rule up by id in the file-system set; every test below goes through this or the two
    // expansions.
    static shell::PermissionRule const& file_rule(std::string const& id) { return files().rules.at(id); }

    static kelvo::ManifestMap const* s_map;
};

kelvo::ManifestMap const* FileAndDialogManifestTest::s_map = nullptr;

TEST_F(FileAndDialogManifestTest, DialogKindsShareTheMessageBoxAndOnlyThreeAreInTheDefaultGroup)
{
    // Ten dialog rules and no groups, apart from the default group read below.
    EXPECT_EQ(dialogs().rules.size(), 10u);
    EXPECT_TRUE(dialogs().groups.empty());
    // The ask, confirm and message kinds each allow and deny the message-box command, not a
    // command of their own.
    for (DialogKind kind : {DialogKind::Ask, DialogKind::Confirm, DialogKind::Message}) {
        auto word = shell::dialog_kind_word(kind);
        EXPECT_EQ(names(in_dialogs(shell::allow_rule_id(word)).allowed), names({Command::DialogMessageBox})) << word;
        EXPECT_EQ(names(in_dialogs(shell::deny_rule_id(word)).denied), names({Command::DialogMessageBox})) << word;
    }
    // Expanding the default group yields exactly these three commands in this order.
    auto standard = in_dialogs(std::string(shell::kDefaultGroup));
    EXPECT_EQ(names(standard.allowed),
              names({Command::DialogMessageBox, Command::DialogSaveFile, Command::DialogOpenFile}));
    auto const& members = dialogs().default_group->members;
    // The ask and confirm allow rules are not members of the default group, so only the message
    // kind brings in the message box there.
    for (DialogKind kind : {DialogKind::Ask, DialogKind::Confirm})
        EXPECT_EQ(std::count(members.begin(), members.end(), shell::allow_rule_id(shell::dialog_kind_word(kind))), 0);
}

TEST_F(FileAndDialogManifestTest, TwoAllowingRulesTakeCompanionsWhileTheirDenyingRulesDenyOne)
{
    // Writing a whole file also allows opening and writing, and beginning lines also allows
    // reading the next line, while each deny rule names only its own command.
    struct Row { Command command; std::vector<std::string> allowed; };
    Row const kRows[] = {
        {Command::FsWriteFile, names({Command::FsWriteFile, Command::FsOpen, Command::FsWrite})},
        {Command::FsLinesBegin, names({Command::FsLinesBegin, Command::FsLinesNext})},
        {Command::FsLinesNext, names({Command::FsLinesNext})},
        {Command::FsOpen, names({Command::FsOpen})},
    };
    for (auto const& row : kRows) {
        EXPECT_EQ(file_rule(shell::allow_rule_id(row.command)).allowed_commands, row.allowed) << name(row.command);
        EXPECT_EQ(file_rule(shell::deny_rule_id(row.command)).denied_commands, names({row.command}))
            << name(row.command);
    }
}

TEST_F(FileAndDialogManifestTest, HoldsTheRuleFamiliesAndOnlyPerCommandRulesDeny)
{
    EXPECT_EQ(files().rules.size(), 140u);
    std::size_t denying = 0, scoped = 0, entries = 0;
    // Any rule that denies must deny exactly one command and carry that command's deny id; a rule
    // with scope entries must name no commands, and each entry must be an object holding only a
    // string "path".
    for (auto const& [id, rule] : files().rules) {
        if (!rule.denied_commands.empty()) {
            ++denying;
            EXPECT_EQ(rule.denied_commands.size(), 1u) << id;
            EXPECT_EQ(id, shell::deny_rule_id(rule.denied_commands[0]));
        }
        if (rule.scope_allow && !rule.scope_allow->empty()) {
            ++scoped;
            entries += rule.scope_allow->size();
            EXPECT_TRUE(rule.allowed_commands.empty() && rule.denied_commands.empty()) << id;
            for (auto const& entry : *rule.scope_allow)
                EXPECT_TRUE(entry.is_object() && entry.size() == 1 && entry.at("path").is_string()) << id;
        }
    }
    // These totals are fixed by the map; adding or removing a rule changes them.
    EXPECT_EQ(denying, 27u);
    EXPECT_EQ(scoped, 75u);
    EXPECT_EQ(entries, 145u);
}

TEST_F(FileAndDialogManifestTest, BundleRulesAreFamiliesOfCommands)
{
    // The bundle's raw allowed list, which can hold both command names and rule ids.
    auto allowed = [](FsBundleRule rule) {
        return file_rule(std::string(shell::fs_bundle_rule_id(rule))).allowed_commands;
    };
    struct Row { FsBundleRule rule; std::size_t commands; };
    Row const kRows[] = {
        {FsBundleRule::AllReads, 14},  {FsBundleRule::FolderReads, 5}, {FsBundleRule::FileReads, 11},
        {FsBundleRule::Metadata, 6},   {FsBundleRule::AllWrites, 10},  {FsBundleRule::FileWrites, 9},
        {FsBundleRule::AppFoldersCreate, 1}, {FsBundleRule::AppFoldersDeepReads, 6},
    };
    std::set<std::string> in_some_bundle;
    for (auto const& row : kRows) {
        std::size_t commands = 0;
        for (auto const& entry : allowed(row.rule)) {
            // Only command names are counted, so a scope rule id ending a bundle does not raise
            // the count.
            if (is_file_command(entry)) {
                ++commands;
                in_some_bundle.insert(entry);
            }
        }
        EXPECT_EQ(commands, row.commands) << shell::fs_bundle_rule_id(row.rule);
    }

    // Metadata is exactly FolderReads with the size command appended at the end.
    auto metadata = allowed(FsBundleRule::FolderReads);
    metadata.push_back(name(Command::FsSize));
    EXPECT_EQ(allowed(FsBundleRule::Metadata), metadata);
    // FileWrites is exactly AllWrites without its leading make-folder command.
    auto file_writes = allowed(FsBundleRule::AllWrites);
    EXPECT_EQ(file_writes.front(), name(Command::FsMakeFolder));
    file_writes.erase(file_writes.begin());
    EXPECT_EQ(allowed(FsBundleRule::FileWrites), file_writes);

    // The application-folder rules end with the name of one of those folders' scope rules.
    EXPECT_EQ(allowed(FsBundleRule::AppFoldersCreate),
              (std::vector<std::string>{name(Command::FsMakeFolder),
                                        shell::fs_scope_rule_id(BaseFolder::AppFolders, ScopeReach::FolderOnly)}));
    EXPECT_EQ(allowed(FsBundleRule::AppFoldersDeepReads).back(),
              shell::fs_scope_rule_id(BaseFolder::AppFolders, ScopeReach::Recursive));

    // The scoped-access begin and end commands are in no bundle; 25 distinct commands are spread
    // over the bundles.
    EXPECT_EQ(in_some_bundle.count(name(Command::FsScopedAccessBegin)), 0u);
    EXPECT_EQ(in_some_bundle.count(name(Command::FsScopedAccessEnd)), 0u);
    EXPECT_EQ(in_some_bundle.size(), 25u);
}

TEST_F(FileAndDialogManifestTest, EmptyRulesAddNothingWhereverTheyAreUsed)
{
    for (std::string const& id : {std::string(shell::fs_view_data_rule_id(shell::FsViewDataRule::Linux)),
                                 std::string(shell::fs_view_data_rule_id(shell::FsViewDataRule::Windows)),
                                 std::string(shell::kFsEmptyScopeRule),
                                 std::string(shell::kFsClosingDenialGroup)}) {
        // Expanding each of these four, alone or through the groups that hold them, yields no
        // command and no scope entry.
        auto reached = in_files(id);
        EXPECT_TRUE(reached.allowed.empty() && reached.denied.empty() && reached.scope.empty()) << id;
    }
    // The denial rules carry no scope at all; the empty scope rule carries one with no entry.
    EXPECT_FALSE(file_rule(std::string(shell::fs_view_data_rule_id(shell::FsViewDataRule::Linux))).scope_allow);
    auto const& empty = file_rule(std::string(shell::kFsEmptyScopeRule)).scope_allow;
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    // The default group ends with the closing denial group, yet denies nothing, because that group
    // holds only the empty view-data rules.
    auto standard = in_files(std::string(shell::kDefaultGroup));
    EXPECT_TRUE(standard.denied.empty());
    EXPECT_EQ(files().default_group->members.back(), shell::kFsClosingDenialGroup);
}

TEST_F(FileAndDialogManifestTest, HoldsOneHundredAndFiftyOneGroupsOfTwoBundleRuleFirst)
{
    EXPECT_EQ(files().groups.size(), 151u);
    std::set<std::string> const bundles = {std::string(shell::fs_bundle_rule_id(FsBundleRule::Metadata)),
                                           std::string(shell::fs_bundle_rule_id(FsBundleRule::AllReads)),
                                           std::string(shell::fs_bundle_rule_id(FsBundleRule::AllWrites))};
    // Every group has two members; apart from the closing denial group, the first is one of three
    // bundle rules and the second a scope rule with at least one entry.
    for (auto const& [id, group] : files().groups) {
        ASSERT_EQ(group.members.size(), 2u) << id;
        if (id == shell::kFsClosingDenialGroup) {
            EXPECT_EQ(group.members[0], shell::fs_view_data_rule_id(shell::FsViewDataRule::Linux));
            EXPECT_EQ(group.members[1], shell::fs_view_data_rule_id(shell::FsViewDataRule::Windows));
            continue;
        }
        EXPECT_EQ(bundles.count(group.members[0]), 1u) << id;
        auto const& scope_rule = file_rule(group.members[1]);
        EXPECT_TRUE(scope_rule.scope_allow && !scope_rule.scope_allow->empty()) << id;
    }
}

struct ReachRow {
    FolderAccess access;
    FsBundleRule bundle;
    // Whether the group's scope must reach the folder itself, an entry directly inside it (F/a),
    // and entries further down (F/a/b and F/a/b/c).
    bool itself, direct_entry, deeper;
};

// Metadata reaches only the folder itself, plain reads and writes reach it and its direct entries,
// and each recursive kind reaches every depth.
constexpr ReachRow kReachRows[] = {
    {FolderAccess::Metadata, FsBundleRule::Metadata, true, false, false},
    {FolderAccess::MetadataRecursive, FsBundleRule::Metadata, true, true, true},
    {FolderAccess::Read, FsBundleRule::AllReads, true, true, false},
    {FolderAccess::ReadRecursive, FsBundleRule::AllReads, true, true, true},
    {FolderAccess::Write, FsBundleRule::AllWrites, true, true, false},
    {FolderAccess::WriteRecursive, FsBundleRule::AllWrites, true, true, true},
};

TEST_F(FileAndDialogManifestTest, EachFolderGroupReachesItsFolderAsFarAsItsKindGoes)
{
    // Starts at index 1, so the first BaseFolder value gets no group checked here.
    for (int index = 1; index < shell::kBaseFolderCount; ++index) {
        auto const folder = static_cast<BaseFolder>(index);
        auto const path = shell::folder_placeholder(folder);
        // Videos for index 1 and AppCache for every other folder, used as a placeholder the group
        // must not reach.
        auto const elsewhere = shell::folder_placeholder(index == 1 ? BaseFolder::Videos : BaseFolder::AppCache);
        for (auto const& row : kReachRows) {
            auto const id = shell::fs_folder_group_id(folder, row.access);
            SCOPED_TRACE(id);
            auto reached = in_files(id);
            // A folder group allows exactly the commands of its row's bundle rule.
            EXPECT_EQ(names(reached.allowed), file_rule(std::string(shell::fs_bundle_rule_id(row.bundle))).allowed_commands);
            EXPECT_EQ(scope_reaches(reached.scope, path), row.itself);
            EXPECT_EQ(scope_reaches(reached.scope, path + "/a"), row.direct_entry);
            EXPECT_EQ(scope_reaches(reached.scope, path + "/a/b"), row.deeper);
            EXPECT_EQ(scope_reaches(reached.scope, path + "/a/b/c"), row.deeper);
            EXPECT_FALSE(scope_reaches(reached.scope, elsewhere));
            EXPECT_FALSE(scope_reaches(reached.scope, elsewhere + "/a"));
        }
    }
}

TEST_F(FileAndDialogManifestTest, ApplicationFoldersGroupsReachAllFiveInTheirOwnOrder)
{
    // The order these tests expect in the application-folder scope rules.
    BaseFolder const kFive[] = {BaseFolder::AppConfig, BaseFolder::AppData, BaseFolder::AppLocalData,
                                BaseFolder::AppCache, BaseFolder::AppLog};
    for (auto const& row : kReachRows) {
        auto const id = shell::fs_folder_group_id(BaseFolder::AppFolders, row.access);
        SCOPED_TRACE(id);
        // Each access kind's group must reach all five folders to the same depth it gives a single
        // folder, and must not reach Documents.
        auto reached = in_files(id);
        for (BaseFolder folder : kFive) {
            auto const path = shell::folder_placeholder(folder);
            EXPECT_EQ(scope_reaches(reached.scope, path), row.itself) << path;
            EXPECT_EQ(scope_reaches(reached.scope, path + "/a"), row.direct_entry) << path;
            EXPECT_EQ(scope_reaches(reached.scope, path + "/a/b"), row.deeper) << path;
        }
        EXPECT_FALSE(scope_reaches(reached.scope, shell::folder_placeholder(BaseFolder::Documents)));
    }

    // Each scope rule of the application folders lists them configuration first, log last,
    // the folder itself before what lies inside it.
    auto const& entries = *file_rule(shell::fs_scope_rule_id(BaseFolder::AppFolders, ScopeReach::Recursive)).scope_allow;
    ASSERT_EQ(entries.size(), 10u);
    for (std::size_t i = 0; i < std::size(kFive); ++i) {
        auto const path = shell::folder_placeholder(kFive[i]);
        EXPECT_EQ(entries[2 * i].at("path"), path);
        EXPECT_EQ(entries[2 * i + 1].at("path"), path + "/**");
    }
    // The folder-only rule lists just the five folder paths, one entry each.
    EXPECT_EQ(file_rule(shell::fs_scope_rule_id(BaseFolder::AppFolders, ScopeReach::FolderOnly)).scope_allow->size(), 5u);
}

} // namespace
