#include "config/permission_table.h"
#include "shell/core/command_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using shell::Command;
using shell::CommandSetId;

struct SetGrants {
    CommandSetId set;
    std::vector<Command> commands;   // in the order the grants must list them
};

// What window `main` is granted, set by set in the byte order of the identifiers, each set's
// commands in the order the grants list them.
std::vector<SetGrants> const& expected_grants()
{
    static std::vector<SetGrants> const kGrants = {
        {CommandSetId::Application,
         {Command::AppBundleKind, Command::AppIdentifier, Command::AppName, Command::AppListen,
          Command::AppUnlisten, Command::AppMultiWindow, Command::AppShellVersion,
          Command::AppVersion}},
        {CommandSetId::Dialog, {Command::DialogSaveFile}},
        {CommandSetId::Event,
         {Command::EventEmitAll, Command::EventEmitTo, Command::EventListen,
          Command::EventUnlisten}},
        {CommandSetId::FileSystem, {Command::FsOpen, Command::FsWrite, Command::FsWriteFile}},
        {CommandSetId::Image,
         {Command::ImageFromFileBytes, Command::ImageFromFilePath, Command::ImageFromPixels,
          Command::ImagePixels, Command::ImageSize}},
        {CommandSetId::Menu,
         {Command::MenuAppend, Command::MenuCreateDefault, Command::MenuFindItem,
          Command::MenuInsert, Command::MenuIsChecked, Command::MenuIsEnabled, Command::MenuItems,
          Command::MenuCreate, Command::MenuPopUp, Command::MenuPrepend, Command::MenuRemove,
          Command::MenuRemoveAt, Command::MenuSetAccelerator, Command::MenuSetAppMenu,
          Command::MenuSetMacHelpMenu, Command::MenuSetWindowMenu, Command::MenuSetMacWindowMenu,
          Command::MenuSetChecked, Command::MenuSetEnabled, Command::MenuSetIcon,
          Command::MenuSetText, Command::MenuText}},
        {CommandSetId::Path,
         {Command::PathLastComponent, Command::PathFolderPart, Command::PathExtension,
          Command::PathIsAbsolute, Command::PathJoin, Command::PathNormalise,
          Command::PathResolveSequence, Command::PathResolveKnownFolder}},
        {CommandSetId::ProcessControl, {Command::ProcessRestart}},
        {CommandSetId::Resource, {Command::ResourceRelease}},
        {CommandSetId::Tray,
         {Command::TrayFindById, Command::TrayCreate, Command::TrayRemoveById,
          Command::TraySetImage, Command::TraySetTemplate, Command::TraySetImageAndTemplate,
          Command::TraySetMenu, Command::TraySetMenuOnLeftClick, Command::TraySetTempFolder,
          Command::TraySetTitle, Command::TraySetTooltip, Command::TraySetVisible}},
        {CommandSetId::Updater,
         {Command::UpdaterCheck, Command::UpdaterDownload, Command::UpdaterDownloadAndInstall,
          Command::UpdaterInstall}},
        {CommandSetId::WebView,
         {Command::ViewList, Command::ViewDevTools, Command::ViewPosition, Command::ViewSize}},
        {CommandSetId::Window,
         {Command::WindowActivityName, Command::WindowMonitors, Command::WindowCurrentMonitor,
          Command::WindowCursorPosition, Command::WindowList, Command::WindowInnerPosition,
          Command::WindowInnerSize, Command::WindowInternalToggleMaximise, Command::WindowIsOnTop,
          Command::WindowIsClosable, Command::WindowIsDecorated, Command::WindowIsEnabled,
          Command::WindowIsFocused, Command::WindowIsFullscreen, Command::WindowIsMaximisable,
          Command::WindowIsMaximised, Command::WindowIsMinimisable, Command::WindowIsMinimised,
          Command::WindowIsResizable, Command::WindowIsVisible, Command::WindowMonitorAtPoint,
          Command::WindowOuterPosition, Command::WindowOuterSize, Command::WindowPrimaryMonitor,
          Command::WindowRequestAttention, Command::WindowScaleFactor, Command::WindowSceneId,
          Command::WindowFocus, Command::WindowShow, Command::WindowTheme, Command::WindowTitle}},
    };
    return kGrants;
}

Command role_of(std::string const& identifier)
{
    auto command = shell::find_command(identifier);
    if (!command)
        ADD_FAILURE() << identifier << " is not in the catalogue";
    return command.value_or(Command::AppBundleKind);
}

class PermissionTableTest : public testing::Test {
protected:
    kelvo::PermissionTable const m_table = kelvo::build_permission_table().value();
};

TEST_F(PermissionTableTest, GrantsOneHundredAndFourCommandsWithOneHundredAndSevenEntries)
{
    std::size_t entries = 0;
    for (auto const& [identifier, list] : m_table.resolved_grants)
        entries += list.size();
    EXPECT_EQ(m_table.resolved_grants.size(), 104u);
    EXPECT_EQ(entries, 107u);
}

TEST_F(PermissionTableTest, ListsTheSetsAndTheirCommandsInTheFixedOrder)
{
    std::vector<Command> expected;
    for (auto const& set : expected_grants())
        expected.insert(expected.end(), set.commands.begin(), set.commands.end());
    std::vector<Command> actual;
    for (auto const& [identifier, list] : m_table.resolved_grants)
        actual.push_back(role_of(identifier));
    EXPECT_EQ(actual, expected);
}

TEST_F(PermissionTableTest, CountsGrantsAndEntriesPerSet)
{
    struct Count { std::size_t granted = 0, entries = 0; };
    std::map<CommandSetId, Count> counts;
    for (auto const& [identifier, list] : m_table.resolved_grants) {
        auto& count = counts[shell::command_info(role_of(identifier)).set];
        ++count.granted;
        count.entries += list.size();
    }
    struct Row { CommandSetId set; std::size_t granted, entries; };
    Row const kRows[] = {
        {CommandSetId::Application, 8, 8}, {CommandSetId::Dialog, 1, 1},
        {CommandSetId::Event, 4, 5},       {CommandSetId::FileSystem, 3, 3},
        {CommandSetId::Image, 5, 5},       {CommandSetId::Menu, 22, 22},
        {CommandSetId::Path, 8, 8},        {CommandSetId::ProcessControl, 1, 1},
        {CommandSetId::Resource, 1, 1},    {CommandSetId::Tray, 12, 12},
        {CommandSetId::Updater, 4, 4},     {CommandSetId::WebView, 4, 4},
        {CommandSetId::Window, 31, 33},
    };
    for (auto const& row : kRows) {
        SCOPED_TRACE(std::string(shell::command_set_info(row.set).name));
        EXPECT_EQ(counts[row.set].granted, row.granted);
        EXPECT_EQ(counts[row.set].entries, row.entries);
    }
    EXPECT_EQ(counts.count(CommandSetId::Logging), 0u) << "nothing of the logging set is granted";
}

TEST_F(PermissionTableTest, OnlyTheFocusVisibilityAndListenCommandsHaveTwoEntries)
{
    std::vector<Command> doubles;
    for (auto const& [identifier, list] : m_table.resolved_grants) {
        ASSERT_FALSE(list.empty()) << identifier;
        if (list.size() == 2) {
            doubles.push_back(role_of(identifier));
            EXPECT_EQ(list[0], list[1]) << identifier;
        } else {
            EXPECT_EQ(list.size(), 1u) << identifier;
        }
    }
    EXPECT_EQ(doubles, (std::vector<Command>{Command::EventListen, Command::WindowIsFocused,
                                             Command::WindowIsVisible}));
}

TEST_F(PermissionTableTest, EveryEntryIsLocalForWindowMainAlone)
{
    for (auto const& [identifier, list] : m_table.resolved_grants) {
        for (auto const& entry : list) {
            SCOPED_TRACE(identifier);
            EXPECT_TRUE(entry.context.is_local());
            ASSERT_EQ(entry.window_patterns.size(), 1u);
            EXPECT_EQ(entry.window_patterns[0].text(), "main");
            EXPECT_TRUE(entry.webview_patterns.empty());
            EXPECT_FALSE(entry.scope_key.has_value());
        }
    }
}

TEST_F(PermissionTableTest, LeavesDenialsScopesAndOwnPermissionsEmpty)
{
    EXPECT_TRUE(m_table.denied_commands.empty());
    EXPECT_TRUE(m_table.command_scopes.empty());
    EXPECT_TRUE(m_table.global_scopes.empty());
    EXPECT_FALSE(m_table.own_permissions);
}

} // namespace
