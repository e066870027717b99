/*
 * Checks the shape of the command catalogue: how many commands each set holds, the naming pattern,
 * that identifiers round-trip through find_command, and how manifest keys, rule identifiers and
 * folder group identifiers sort. Several tests build identifiers in a known order, sort a copy and
 * expect no change, so the identifier text itself must encode that order. rule_ids_of rebuilds a
 * set's rule list in the form the manifests use, and the rule test checks that list for duplicates
 * and counts.
 */
#include "catalogue_lists.h"
#include "shell/core/command_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <vector>

namespace {

using shell::BaseFolder;
using shell::Command;
using shell::CommandSetId;
using catalogue_test::commands_of;

TEST(CommandCatalogueTest, HoldsEachSetsCommands)
{
    struct Row { CommandSetId set; std::size_t commands; };
    // The rows sum to 200 commands. Adding a command, or moving one to another set, changes these
    // numbers.
    Row const kRows[] = {
        {CommandSetId::Application, 15}, {CommandSetId::Dialog, 3},    {CommandSetId::Event, 4},
        {CommandSetId::FileSystem, 27},  {CommandSetId::Image, 5},     {CommandSetId::Logging, 1},
        {CommandSetId::Menu, 22},        {CommandSetId::Path, 8},      {CommandSetId::ProcessControl, 2},
        {CommandSetId::Resource, 1},     {CommandSetId::Tray, 12},     {CommandSetId::Updater, 4},
        {CommandSetId::WebView, 18},     {CommandSetId::Window, 78},
    };
    for (auto const& row : kRows)
        EXPECT_EQ(commands_of(row.set).size(), row.commands)
            << shell::command_set_info(row.set).name;
}

TEST(CommandCatalogueTest, NamesAreLowerCaseWordsJoinedByUnderscores)
{
    // One or more lowercase words joined by single underscores. Digits, capitals, and doubled,
    // leading or trailing underscores fail.
    std::regex const word("[a-z]+(_[a-z]+)*");
    for (auto const& set : shell::command_sets())
        EXPECT_TRUE(std::regex_match(std::string(set.name), word)) << set.name;
    for (auto const& info : shell::commands())
        EXPECT_TRUE(std::regex_match(std::string(info.name), word)) << info.name;
}

TEST(CommandCatalogueTest, IdentifiersAreUniqueAndFindTheirCommand)
{
    std::set<std::string> seen;
    for (auto const& info : shell::commands()) {
        auto identifier = shell::command_identifier(info.command);
        EXPECT_TRUE(seen.insert(identifier).second) << identifier << " twice";
        EXPECT_EQ(shell::find_command(identifier), info.command) << identifier;
    }
    // Lookup must fail when the command part is empty or unknown, a slash trails, the set name is
    // empty, the prefix is missing or capitalised, or the name is a plain one without the prefix.
    for (char const* unknown : {"kv/window/", "kv/window/fly", "window/show", "kv/window/show/",
                                "flag_unread", "kv//show", "KV/window/show"})
        EXPECT_FALSE(shell::find_command(unknown).has_value()) << unknown;
}

TEST(CommandCatalogueTest, ManifestKeysSortUmbrellaThenCoreSetsThenTheOthers)
{
    // Sorting all keys must give the umbrella key first, then the core sets' keys, which start
    // with it, then the other sets' keys.
    std::vector<std::string> keys = {std::string(shell::kUmbrellaKey)};
    for (auto const& set : shell::command_sets())
        keys.push_back(shell::set_key(set.set));
    std::sort(keys.begin(), keys.end());

    std::vector<std::string> expected = {std::string(shell::kUmbrellaKey)};
    // After the umbrella, the core sets come in alphabetical order of name, and the remaining sets
    // follow.
    for (CommandSetId set : {CommandSetId::Application, CommandSetId::Event, CommandSetId::Image,
                           CommandSetId::Menu, CommandSetId::Path, CommandSetId::Resource,
                           CommandSetId::Tray, CommandSetId::WebView, CommandSetId::Window,
                           CommandSetId::Dialog, CommandSetId::FileSystem, CommandSetId::Logging,
                           CommandSetId::ProcessControl, CommandSetId::Updater})
        expected.push_back(shell::set_key(set));
    EXPECT_EQ(keys, expected);
}

TEST(CommandCatalogueTest, CoreKeysHangBelowTheUmbrellaAndOthersAreSingleWords)
{
    std::string const umbrella(shell::kUmbrellaKey);
    EXPECT_EQ(umbrella.find(':'), std::string::npos);
    for (auto const& set : shell::command_sets()) {
        auto key = shell::set_key(set.set);
        // Core sets hang below the umbrella as umbrella:name, and no key of the other sets may
        // hold a colon.
        if (set.core) {
            EXPECT_EQ(key, umbrella + ":" + std::string(set.name));
        } else {
            EXPECT_EQ(key.find(':'), std::string::npos) << key;
        }
    }
    // A group reference is the set key, a colon and the group name.
    EXPECT_EQ(shell::group_reference(CommandSetId::Window, shell::kDefaultGroup),
              shell::set_key(CommandSetId::Window) + ":" + std::string(shell::kDefaultGroup));
}

// The rule identifiers a set's manifest holds, as the manifests form them.
std::vector<std::string> rule_ids_of(CommandSetId set)
{
    std::vector<std::string> ids;
    // Dialog rules are kept per dialog kind, not per command: five kinds, each with an allow and a
    // deny rule, give the 10 counted below.
    if (set == CommandSetId::Dialog) {
        for (auto kind : {shell::DialogKind::Ask, shell::DialogKind::Confirm,
                          shell::DialogKind::Message, shell::DialogKind::Open,
                          shell::DialogKind::Save}) {
            ids.push_back(shell::allow_rule_id(shell::dialog_kind_word(kind)));
            ids.push_back(shell::deny_rule_id(shell::dialog_kind_word(kind)));
        }
        return ids;
    }
    for (Command command : commands_of(set)) {
        ids.push_back(shell::allow_rule_id(command));
        ids.push_back(shell::deny_rule_id(command));
    }
    // FileSystem's 27 commands give 54 allow and deny rules. Bundle rules, two view-data rules,
    // the empty-scope rule and three scope rules per base folder make up the other 86 of the 140
    // counted below.
    if (set == CommandSetId::FileSystem) {
        // The loop takes every enum value from 0 through AppFoldersDeepReads, so it needs the
        // bundle rules to be consecutive from zero with that one last.
        for (int rule = 0; rule <= static_cast<int>(shell::FsBundleRule::AppFoldersDeepReads); ++rule)
            ids.emplace_back(shell::fs_bundle_rule_id(static_cast<shell::FsBundleRule>(rule)));
        ids.emplace_back(shell::fs_view_data_rule_id(shell::FsViewDataRule::Linux));
        ids.emplace_back(shell::fs_view_data_rule_id(shell::FsViewDataRule::Windows));
        ids.emplace_back(shell::kFsEmptyScopeRule);
        for (int folder = 0; folder < shell::kBaseFolderCount; ++folder)
            for (auto reach : {shell::ScopeReach::FolderAndEntries, shell::ScopeReach::FolderOnly,
                               shell::ScopeReach::Recursive})
                ids.push_back(shell::fs_scope_rule_id(static_cast<BaseFolder>(folder), reach));
    }
    return ids;
}

TEST(CommandCatalogueTest, RuleIdentifiersAreUniqueWithinTheirSet)
{
    // Window's 156 is its 78 commands, each with an allow and a deny rule.
    std::map<CommandSetId, std::size_t> const kRuleCounts = {
        {CommandSetId::Dialog, 10}, {CommandSetId::FileSystem, 140}, {CommandSetId::Window, 156}};
    for (auto const& set : shell::command_sets()) {
        auto ids = rule_ids_of(set.set);
        std::set<std::string> unique(ids.begin(), ids.end());
        EXPECT_EQ(unique.size(), ids.size()) << set.name;
        if (auto it = kRuleCounts.find(set.set); it != kRuleCounts.end()) {
            EXPECT_EQ(ids.size(), it->second) << set.name;
        }
    }
}

TEST(CommandCatalogueTest, AllowingRulesSortBeforeDenyingRulesInCommandOrder)
{
    // The allow prefix sorts below the deny prefix, so within a set every allowing rule comes
    // before any denying rule.
    EXPECT_LT(shell::kAllowPrefix, shell::kDenyPrefix);
    for (auto const& set : shell::command_sets()) {
        auto commands = commands_of(set.set);
        // Commands are ordered by name here, so within each prefix the rule identifiers must sort
        // in command-name order.
        std::sort(commands.begin(), commands.end(), [](Command a, Command b) {
            return shell::command_info(a).name < shell::command_info(b).name;
        });
        std::vector<std::string> expected;
        for (Command command : commands)
            expected.push_back(shell::allow_rule_id(command));
        for (Command command : commands)
            expected.push_back(shell::deny_rule_id(command));
        auto sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, expected) << set.name;
    }
    // An example of an allowing rule identifier, for the file-write command.
    EXPECT_EQ(shell::allow_rule_id(Command::FsWriteFile), "grant-write-file");
}

TEST(CommandCatalogueTest, ScopeRulesSortInTheOrderOfTheirBaseFolders)
{
    std::vector<std::string> in_folder_order;
    for (int folder = 0; folder < shell::kBaseFolderCount; ++folder) {
        std::vector<std::string> own;
        for (auto reach : {shell::ScopeReach::FolderAndEntries, shell::ScopeReach::FolderOnly,
                           shell::ScopeReach::Recursive})
            own.push_back(shell::fs_scope_rule_id(static_cast<BaseFolder>(folder), reach));
        // Each folder's three reaches are sorted among themselves. The joined list must then
        // already be in order, so the base folder's position shows in the identifier text.
        std::sort(own.begin(), own.end());
        in_folder_order.insert(in_folder_order.end(), own.begin(), own.end());
    }
    auto sorted = in_folder_order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, in_folder_order);
}

TEST(CommandCatalogueTest, FolderGroupsSortFolderByFolderThenTheClosingDenialGroup)
{
    std::vector<std::string> built;
    for (int folder = 0; folder < shell::kBaseFolderCount; ++folder)
        for (int access = 0; access <= static_cast<int>(shell::FolderAccess::WriteRecursive); ++access)
            built.push_back(shell::fs_folder_group_id(static_cast<BaseFolder>(folder),
                                                      static_cast<shell::FolderAccess>(access)));
    built.emplace_back(shell::kFsClosingDenialGroup);
    // 151 is one group for each base folder and access level, plus the single closing denial
    // group.
    EXPECT_EQ(built.size(), 151u);

    auto sorted = built;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, built);
    EXPECT_EQ(std::set<std::string>(built.begin(), built.end()).size(), built.size());
    // No folder group may take the default group's name.
    EXPECT_EQ(std::count(built.begin(), built.end(), std::string(shell::kDefaultGroup)), 0);
}

} // namespace
