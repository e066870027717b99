/*
 * Checks the manifest map that kelvo::build_manifest_map produces. It pins the order of the keys
 * and the umbrella that gathers the core sets' default groups. It pins the allow and deny rule
 * pattern most sets follow, the optional fields left absent, and member lists kept in their
 * written order. It also pins which catalogue commands each default group reaches once expanded.
 * The map is built once per suite, and the two names overloads turn expansions and catalogue
 * commands into plain command names so they can be compared.
 */
#include "config/manifests/manifest_map.h"
#include "catalogue_lists.h"
#include "manifest_expansion.h"
#include "shell/core/command_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using shell::Command;
using shell::CommandSetId;
using catalogue_test::commands_of;

// Keeps only the command names, dropping the set key each came from.
std::vector<std::string> names(std::vector<manifest_test::Named> const& named)
{
    std::vector<std::string> out;
    for (auto const& n : named)
        out.push_back(n.name);
    return out;
}

// The catalogue names of the commands, in the same order.
std::vector<std::string> names(std::vector<Command> const& commands)
{
    std::vector<std::string> out;
    for (Command command : commands)
        out.emplace_back(shell::command_info(command).name);
    return out;
}

class ManifestMapTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_map = new kelvo::ManifestMap(kelvo::build_manifest_map()); }
    static void TearDownTestSuite() { delete s_map; }

    static shell::CommandSetManifest const& of(CommandSetId set) { return s_map->at(shell::set_key(set)); }
    static shell::CommandSetManifest const& umbrella() { return s_map->at(std::string(shell::kUmbrellaKey)); }
    static std::vector<std::string> const& default_members(CommandSetId set)
    {
        // Dereferences the default group unchecked; the optional-fields test asserts every
        // manifest has one.
        return of(set).default_group->members;
    }

    static kelvo::ManifestMap const* s_map;
};

kelvo::ManifestMap const* ManifestMapTest::s_map = nullptr;

// Fifteen keys: the umbrella and the fourteen sets listed. The comparison uses the order in which
// the map yields its keys, so reordering the entries fails even when the same keys remain.
TEST_F(ManifestMapTest, HoldsFifteenEntriesUmbrellaFirstAndLoggingBetweenFilesAndProcesses)
{
    std::vector<std::string> expected = {std::string(shell::kUmbrellaKey)};
    for (CommandSetId set : {CommandSetId::Application, CommandSetId::Event, CommandSetId::Image,
                             CommandSetId::Menu, CommandSetId::Path, CommandSetId::Resource,
                             CommandSetId::Tray, CommandSetId::WebView, CommandSetId::Window,
                             CommandSetId::Dialog, CommandSetId::FileSystem, CommandSetId::Logging,
                             CommandSetId::ProcessControl, CommandSetId::Updater})
        expected.push_back(shell::set_key(set));
    std::vector<std::string> keys;
    for (auto const& [key, manifest] : *s_map)
        keys.push_back(key);
    EXPECT_EQ(keys, expected);
}

TEST_F(ManifestMapTest, UmbrellaGathersTheNineCoreDefaultGroupsInItsOwnOrder)
{
    // The umbrella has no rules or groups of its own; its default group holds only references into
    // other sets, which expand_into resolves through its "<set key>:<group>" branch.
    EXPECT_TRUE(umbrella().rules.empty());
    EXPECT_TRUE(umbrella().groups.empty());
    ASSERT_TRUE(umbrella().default_group.has_value());
    std::vector<std::string> expected;
    for (CommandSetId set : {CommandSetId::Path, CommandSetId::Event, CommandSetId::Window,
                             CommandSetId::WebView, CommandSetId::Application, CommandSetId::Image,
                             CommandSetId::Resource, CommandSetId::Menu, CommandSetId::Tray})
        expected.push_back(shell::group_reference(set, shell::kDefaultGroup));
    EXPECT_EQ(umbrella().default_group->members, expected);
    // The expected order is itself unsorted, so a map that sorted these references would fail.
    EXPECT_FALSE(std::is_sorted(expected.begin(), expected.end()));
}

// The sets whose every rule follows the pattern: one allowing and one denying rule per
// command, each naming that command alone; no group but the default one.
struct PatternSet {
    CommandSetId set;
    // How many members the set's default group lists.
    std::size_t default_members;
};

// Dialog and FileSystem do not follow the pattern and are left out.
constexpr PatternSet kPatternSets[] = {
    {CommandSetId::Application, 8}, {CommandSetId::Event, 4},      {CommandSetId::Image, 5},
    {CommandSetId::Menu, 22},       {CommandSetId::Path, 8},       {CommandSetId::Resource, 1},
    {CommandSetId::Tray, 12},       {CommandSetId::WebView, 4},    {CommandSetId::Window, 28},
    {CommandSetId::Logging, 1},     {CommandSetId::ProcessControl, 2}, {CommandSetId::Updater, 4},
};

TEST_F(ManifestMapTest, PatternSetsHaveAnAllowingAndADenyingRuleNamingEachCommandAlone)
{
    for (auto const& row : kPatternSets) {
        SCOPED_TRACE(shell::set_key(row.set));
        auto const& manifest = of(row.set);
        auto const commands = commands_of(row.set);
        // No rule beyond the pair for each command: a set of 4 commands must hold exactly 8 rules.
        EXPECT_EQ(manifest.rules.size(), 2 * commands.size());
        for (Command command : commands) {
            std::string const name(shell::command_info(command).name);
            std::size_t allowing = 0, denying = 0;
            // Counting over all rules catches a command that is also named by some other rule, not
            // only by the pair looked up below.
            for (auto const& [id, rule] : manifest.rules) {
                allowing += std::count(rule.allowed_commands.begin(), rule.allowed_commands.end(), name);
                denying += std::count(rule.denied_commands.begin(), rule.denied_commands.end(), name);
            }
            EXPECT_EQ(allowing, 1u) << name;
            EXPECT_EQ(denying, 1u) << name;
            auto allow = manifest.rules.find(shell::allow_rule_id(command));
            auto deny = manifest.rules.find(shell::deny_rule_id(command));
            ASSERT_NE(allow, manifest.rules.end()) << name;
            ASSERT_NE(deny, manifest.rules.end()) << name;
            EXPECT_EQ(allow->second.allowed_commands, std::vector<std::string>{name});
            EXPECT_TRUE(allow->second.denied_commands.empty());
            EXPECT_EQ(deny->second.denied_commands, std::vector<std::string>{name});
            EXPECT_TRUE(deny->second.allowed_commands.empty());
        }
        EXPECT_TRUE(manifest.groups.empty());
        ASSERT_TRUE(manifest.default_group.has_value());
        EXPECT_EQ(manifest.default_group->members.size(), row.default_members);
        // rfind at position 0 tests the prefix only: each default member must be an allowing rule,
        // not a denying rule or a group.
        for (auto const& member : manifest.default_group->members)
            EXPECT_EQ(member.rfind(shell::kAllowPrefix, 0), 0u) << member << " is not an allowing rule";
    }
}

TEST_F(ManifestMapTest, OptionalFieldsAreAbsentNotEmptyOutsideTheFileSystemScopes)
{
    std::string const fs_key = shell::set_key(CommandSetId::FileSystem);
    std::size_t with_scope = 0;
    // Rule fields stay unset, while group descriptions are present as empty strings; both hold for
    // each manifest, the umbrella included.
    for (auto const& [key, manifest] : *s_map) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(manifest.default_group.has_value());
        EXPECT_FALSE(manifest.global_scope_schema.has_value());
        for (auto const& [id, rule] : manifest.rules) {
            EXPECT_EQ(rule.identifier, id);
            EXPECT_FALSE(rule.scope_deny.has_value()) << id;
            EXPECT_FALSE(rule.platforms.has_value()) << id;
            EXPECT_FALSE(rule.description.has_value()) << id;
            EXPECT_FALSE(rule.version.has_value()) << id;
            // Only file-system rules may carry an allowing scope.
            if (rule.scope_allow) {
                EXPECT_EQ(key, fs_key) << id << " carries a scope";
                ++with_scope;
            }
        }
        EXPECT_EQ(manifest.default_group->identifier, shell::kDefaultGroup);
        EXPECT_EQ(manifest.default_group->description, "");
        for (auto const& [id, group] : manifest.groups) {
            EXPECT_EQ(group.identifier, id);
            EXPECT_EQ(group.description, "") << id;
        }
    }
    // The seventy-five scope rules over the base folders and the one whose scope is empty.
    EXPECT_EQ(with_scope, 76u);
}

TEST_F(ManifestMapTest, MemberListsKeepTheirGivenOrderNotTheOrderOfIdentifiers)
{
    // The first three Application members in their written order; the unsorted check shows the
    // list is not kept in identifier order.
    auto const& application = default_members(CommandSetId::Application);
    ASSERT_GE(application.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(application.begin(), application.begin() + 3)),
              (std::vector<std::string>{shell::allow_rule_id(Command::AppVersion),
                                        shell::allow_rule_id(Command::AppName),
                                        shell::allow_rule_id(Command::AppShellVersion)}));
    EXPECT_FALSE(std::is_sorted(application.begin(), application.end()));

    auto const& updater = default_members(CommandSetId::Updater);
    EXPECT_EQ(updater, (std::vector<std::string>{shell::allow_rule_id(Command::UpdaterCheck),
                                                 shell::allow_rule_id(Command::UpdaterDownload),
                                                 shell::allow_rule_id(Command::UpdaterInstall),
                                                 shell::allow_rule_id(Command::UpdaterDownloadAndInstall)}));
    EXPECT_FALSE(std::is_sorted(updater.begin(), updater.end()));

    // Exit comes before restart, as written.
    EXPECT_EQ(default_members(CommandSetId::ProcessControl),
              (std::vector<std::string>{shell::allow_rule_id(Command::ProcessExit),
                                        shell::allow_rule_id(Command::ProcessRestart)}));
}

TEST_F(ManifestMapTest, DefaultGroupsLeaveOutOnlyTheApplicationAndWebViewExtras)
{
    struct Row { CommandSetId set; std::size_t left_out; };
    // The number of the set's catalogue commands that its expanded default group never reaches;
    // only Application and WebView leave any out.
    Row const kRows[] = {
        {CommandSetId::Application, 7}, {CommandSetId::Event, 0}, {CommandSetId::Image, 0},
        {CommandSetId::Menu, 0},        {CommandSetId::Path, 0},  {CommandSetId::Resource, 0},
        {CommandSetId::Tray, 0},        {CommandSetId::WebView, 14},
    };
    for (auto const& row : kRows) {
        auto const key = shell::set_key(row.set);
        auto reached = names(manifest_test::expand(*s_map, key, std::string(shell::kDefaultGroup)).allowed);
        std::size_t left_out = 0;
        for (auto const& name : names(commands_of(row.set)))
            left_out += std::count(reached.begin(), reached.end(), name) == 0;
        EXPECT_EQ(left_out, row.left_out) << key;
    }
}

TEST_F(ManifestMapTest, WindowDefaultGroupReachesEveryQueryAndTheMaximiseToggleAlone)
{
    std::vector<Command> expected;
    // Relies on the window queries lying next to each other in the enum from WindowActivityName to
    // WindowTitle; the ASSERT catches a reordering that changes their count.
    for (auto c = static_cast<int>(Command::WindowActivityName); c <= static_cast<int>(Command::WindowTitle); ++c)
        expected.push_back(static_cast<Command>(c));
    ASSERT_EQ(expected.size(), 27u);
    expected.push_back(Command::WindowInternalToggleMaximise);

    auto reached = names(manifest_test::expand(*s_map, shell::set_key(CommandSetId::Window),
                                               std::string(shell::kDefaultGroup)).allowed);
    auto wanted = names(expected);
    // Both sides are sorted, since the member order is pinned separately by the front and back
    // checks.
    std::sort(reached.begin(), reached.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(reached, wanted);
    EXPECT_EQ(default_members(CommandSetId::Window).front(), shell::allow_rule_id(Command::WindowList));
    EXPECT_EQ(default_members(CommandSetId::Window).back(),
              shell::allow_rule_id(Command::WindowInternalToggleMaximise));
}

} // namespace
