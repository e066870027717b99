/*
 * Ties the manifests, the command catalogue and the resolved grant table together. A suite fixture
 * builds the permission table once, and all tests read it. Helpers map a manifest's set key and
 * command name back to a catalogue command, and expand a manifest member into the commands it
 * allows. The tests recompute the grants from a fixed permission list and compare entry counts,
 * check that rules name only their own set's commands or rules, and pin which commands each set
 * grants beyond its default group or withholds from it.
 */
#include "catalogue_lists.h"
#include "config/permission_table.h"
#include "manifest_expansion.h"
#include "shell/core/command_catalogue.h"
#include "shell/core/permission_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The manifests, the catalogue and the resolved grants are written down separately; these
// tests tie the three together so that none can drift from the others.
namespace {

using shell::Command;
using shell::CommandSetId;

// A linear search of the catalogue's sets for the one whose key matches; nullopt when no set has
// that key.
std::optional<CommandSetId> set_of_key(std::string const& key)
{
    for (auto const& set : shell::command_sets())
        if (shell::set_key(set.set) == key)
            return set.set;
    return std::nullopt;
}

// The catalogue command a manifest names by its set key and command name.
std::optional<Command> command_named(manifest_test::Named const& named)
{
    auto set = set_of_key(named.set_key);
    if (!set)
        return std::nullopt;
    // Matches set and name together, so a name is looked up only among the commands of the set the
    // manifest gave.
    for (auto const& info : shell::commands())
        if (info.set == *set && info.name == named.name)
            return info.command;
    return std::nullopt;
}

class ManifestGrantsTest : public testing::Test {
protected:
    // Built once for the suite and only read by the tests; value() takes the table out of the
    // build result.
    static void SetUpTestSuite() { s_table = new kelvo::PermissionTable(kelvo::build_permission_table().value()); }
    static void TearDownTestSuite() { delete s_table; }

    static kelvo::ManifestMap const& map() { return s_table->manifests; }
    static bool granted(Command command)
    {
        // A command counts as granted when its identifier is a key of the resolved grants, however
        // many entries that key holds.
        return s_table->resolved_grants.count(shell::command_identifier(command)) == 1;
    }
    // The catalogue commands a member of a set's manifest allows. A name in an allowed list
    // that is no command must name a rule of the same set (the application-folders rules end
    // with one); it allows nothing.
    static std::vector<Command> allowed_by(std::string const& set_key, std::string const& member)
    {
        std::vector<Command> out;
        // Expansion can follow a group reference into another set, so each name is resolved
        // against its own named.set_key, not the set that was asked for.
        for (auto const& named : manifest_test::expand(map(), set_key, member).allowed) {
            if (auto command = command_named(named))
                out.push_back(*command);
            else if (map().at(named.set_key).rules.count(named.name) == 0)
                ADD_FAILURE() << named.name << " of " << named.set_key << " names nothing";
        }
        return out;
    }
    static std::vector<Command> default_group_of(CommandSetId set)
    {
        return allowed_by(shell::set_key(set), std::string(shell::kDefaultGroup));
    }

    static kelvo::PermissionTable const* s_table;
};

kelvo::PermissionTable const* ManifestGrantsTest::s_table = nullptr;

TEST_F(ManifestGrantsTest, TheGrantsAreThePermissionSetOfWindowMainResolvedOverTheManifests)
{
    struct Permission { std::string set_key; std::string member; };
    auto allow = [](CommandSetId set, Command command) {
        return Permission{shell::set_key(set), shell::allow_rule_id(command)};
    };
    std::string const standard(shell::kDefaultGroup);
    // The umbrella's default group brings in the default groups of the core sets. The dialog entry
    // names the allow rule of the save dialog kind rather than of a command, and the updater entry
    // brings its whole default group. Every other entry is the allow rule of one command.
    std::vector<Permission> const kPermissionSet = {
        {std::string(shell::kUmbrellaKey), standard},
        allow(CommandSetId::Window, Command::WindowShow),
        allow(CommandSetId::Window, Command::WindowFocus),
        allow(CommandSetId::Window, Command::WindowRequestAttention),
        allow(CommandSetId::Window, Command::WindowIsFocused),
        allow(CommandSetId::Window, Command::WindowIsVisible),
        allow(CommandSetId::Event, Command::EventListen),
        {shell::set_key(CommandSetId::Dialog), shell::allow_rule_id(shell::dialog_kind_word(shell::DialogKind::Save))},
        allow(CommandSetId::FileSystem, Command::FsWriteFile),
        allow(CommandSetId::ProcessControl, Command::ProcessRestart),
        {shell::set_key(CommandSetId::Updater), standard},
    };
    // One entry per permission that reaches a command.
    std::map<std::string, std::size_t> resolved;
    // A command reached by two permissions counts twice, for instance through a core default group
    // and through its own allow rule; the table must then hold two entries under its identifier.
    for (auto const& permission : kPermissionSet)
        for (Command command : allowed_by(permission.set_key, permission.member))
            ++resolved[shell::command_identifier(command)];

    std::map<std::string, std::size_t> grants;
    // Only the number of entries is compared, so the test pins how many permissions reach each
    // command, not what the entries hold.
    for (auto const& [identifier, entries] : s_table->resolved_grants)
        grants[identifier] = entries.size();
    EXPECT_EQ(resolved, grants);
}

TEST_F(ManifestGrantsTest, EveryRuleNamesCommandsOfItsOwnSetAndEveryCommandHasItsRulePair)
{
    for (auto const& [key, manifest] : map()) {
        // The umbrella has no rules of its own to check.
        if (key == shell::kUmbrellaKey)
            continue;
        auto set = set_of_key(key);
        // Every other key must be a catalogue set; ASSERT ends the test at the first that is not.
        ASSERT_TRUE(set.has_value()) << key << " is not a catalogue set";
        for (auto const& [id, rule] : manifest.rules) {
            for (auto const& names : {rule.allowed_commands, rule.denied_commands})
                for (auto const& name : names) {
                    // A name that is no command must at least be a rule of the same set.
                    bool known = command_named({key, name}).has_value() || manifest.rules.count(name) == 1;
                    EXPECT_TRUE(known) << id << " names " << name;
                }
        }
        // Each command of the set needs exactly one rule under its allow id and one under its deny
        // id.
        for (Command command : catalogue_test::commands_of(*set)) {
            EXPECT_EQ(manifest.rules.count(shell::allow_rule_id(command)), 1u) << shell::command_info(command).name;
            EXPECT_EQ(manifest.rules.count(shell::deny_rule_id(command)), 1u) << shell::command_info(command).name;
        }
    }
}

TEST_F(ManifestGrantsTest, CoreSetsAreGrantedExactlyTheirDefaultGroups)
{
    std::set<Command> from_groups;
    // The eight core sets besides Window, whose grants depart from its default group and are
    // pinned in the departure rows.
    for (CommandSetId set : {CommandSetId::Application, CommandSetId::Event, CommandSetId::Image,
                             CommandSetId::Menu, CommandSetId::Path, CommandSetId::Resource,
                             CommandSetId::Tray, CommandSetId::WebView}) {
        auto group = default_group_of(set);
        // An empty default group would make the comparison below say nothing about that set.
        EXPECT_FALSE(group.empty()) << shell::set_key(set);
        from_groups.insert(group.begin(), group.end());
    }
    std::set<Command> granted_from_core;
    // Every grant must name a catalogue command; grants of non-core sets and of Window are left to
    // the other tests.
    for (auto const& [identifier, entries] : s_table->resolved_grants) {
        auto command = shell::find_command(identifier);
        ASSERT_TRUE(command.has_value()) << identifier;
        auto const set = shell::command_info(*command).set;
        if (shell::command_set_info(set).core && set != CommandSetId::Window)
            granted_from_core.insert(*command);
    }
    // Equality both ways: no core command is granted outside its default group, and none in it is
    // withheld.
    EXPECT_EQ(granted_from_core, from_groups);
}

// Where the other sets' grants part from their default groups.
struct DepartureRow {
    CommandSetId set;
    // Granted, though the set's expanded default group does not reach it.
    std::vector<Command> granted_outside_the_group;
    // Reached by the default group, yet not granted.
    std::vector<Command> in_the_group_but_not_granted;
};

TEST_F(ManifestGrantsTest, OtherSetsPartFromTheirDefaultGroupsOnlyWhereWindowMainNeedsIt)
{
    // WindowIsFocused and WindowIsVisible are granted through their allow rules but are absent
    // from the Window row, so the window default group already reaches them. Updater departs in
    // neither direction because its whole default group is in the permission set. FsOpen and
    // FsWrite appear nowhere in that set, so, as rules name only their own set's commands, they
    // come through the file-system rule that allows writing a file.
    std::vector<DepartureRow> const kRows = {
        {CommandSetId::Window, {Command::WindowRequestAttention, Command::WindowFocus, Command::WindowShow}, {}},
        {CommandSetId::Dialog, {}, {Command::DialogMessageBox, Command::DialogOpenFile}},
        {CommandSetId::FileSystem,
         {Command::FsOpen, Command::FsWrite, Command::FsWriteFile},
         {Command::FsListFolder, Command::FsReadFile, Command::FsReadTextFile, Command::FsLinesBegin,
          Command::FsLinesNext, Command::FsExists, Command::FsMakeFolder}},
        {CommandSetId::Logging, {}, {Command::LogRecord}},
        {CommandSetId::ProcessControl, {}, {Command::ProcessExit}},
        {CommandSetId::Updater, {}, {}},
    };
    for (auto const& row : kRows) {
        SCOPED_TRACE(shell::set_key(row.set));
        auto group = default_group_of(row.set);
        std::set<Command> in_group(group.begin(), group.end());
        std::set<Command> outside, withheld;
        // A command can fall into neither set, never into both, because the two conditions exclude
        // each other.
        for (Command command : catalogue_test::commands_of(row.set)) {
            if (granted(command) && !in_group.count(command))
                outside.insert(command);
            if (!granted(command) && in_group.count(command))
                withheld.insert(command);
        }
        EXPECT_EQ(outside, std::set<Command>(row.granted_outside_the_group.begin(), row.granted_outside_the_group.end()));
        EXPECT_EQ(withheld, std::set<Command>(row.in_the_group_but_not_granted.begin(), row.in_the_group_but_not_granted.end()));
    }
}

TEST_F(ManifestGrantsTest, RestartIsGrantedButEndingTheProgramIsRefusedThoughBothAreInTheGroup)
{
    // The group holds both commands, exit first.
    EXPECT_EQ(default_group_of(CommandSetId::ProcessControl),
              (std::vector<Command>{Command::ProcessExit, Command::ProcessRestart}));
    // The permission set names only the restart allow rule of this set, so only restart is in the
    // resolved grants.
    shell::CommandCaller const main{"main", "main", "kelvo://app", true};
    EXPECT_TRUE(shell::authorize(*s_table, shell::command_identifier(Command::ProcessRestart), main).ok());
    auto exit = shell::authorize(*s_table, shell::command_identifier(Command::ProcessExit), main);
    ASSERT_FALSE(exit.ok());
    // The refusal is the plain not-allowed error for the identifier.
    EXPECT_EQ(exit.error(), shell::not_allowed_error(shell::command_identifier(Command::ProcessExit)));
}

} // namespace
