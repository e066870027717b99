#include "config/permission_table.h"

#include "config/manifests/manifest_map.h"
#include "shell/core/command_catalogue.h"

namespace kelvo {

namespace {

using shell::Command;
using shell::Failure;

struct Grant {
    Command command;
    int entries;   // two where the permission set reaches the command twice
};

// The permission set behind these grants: the default groups of the core sets, the window
// set's rules for showing, focusing and drawing attention, the focus, visibility and listener
// rules once more, saving a file, writing a whole file (which takes opening and writing to an
// open file with it), restarting, and the updater's default group. That set is written out in
// tests/unit/manifest_grants_test.cpp, which expands it over the manifests and fails when this
// list, or an entry count, departs from the result.
constexpr Grant kMainWindowGrants[] = {
    {Command::AppBundleKind, 1},
    {Command::AppIdentifier, 1},
    {Command::AppName, 1},
    {Command::AppListen, 1},
    {Command::AppUnlisten, 1},
    {Command::AppMultiWindow, 1},
    {Command::AppShellVersion, 1},
    {Command::AppVersion, 1},

    {Command::DialogSaveFile, 1},

    {Command::EventEmitAll, 1},
    {Command::EventEmitTo, 1},
    {Command::EventListen, 2},
    {Command::EventUnlisten, 1},

    {Command::FsOpen, 1},
    {Command::FsWrite, 1},
    {Command::FsWriteFile, 1},

    {Command::ImageFromFileBytes, 1},
    {Command::ImageFromFilePath, 1},
    {Command::ImageFromPixels, 1},
    {Command::ImagePixels, 1},
    {Command::ImageSize, 1},

    {Command::MenuAppend, 1},
    {Command::MenuCreateDefault, 1},
    {Command::MenuFindItem, 1},
    {Command::MenuInsert, 1},
    {Command::MenuIsChecked, 1},
    {Command::MenuIsEnabled, 1},
    {Command::MenuItems, 1},
    {Command::MenuCreate, 1},
    {Command::MenuPopUp, 1},
    {Command::MenuPrepend, 1},
    {Command::MenuRemove, 1},
    {Command::MenuRemoveAt, 1},
    {Command::MenuSetAccelerator, 1},
    {Command::MenuSetAppMenu, 1},
    {Command::MenuSetMacHelpMenu, 1},
    {Command::MenuSetWindowMenu, 1},
    {Command::MenuSetMacWindowMenu, 1},
    {Command::MenuSetChecked, 1},
    {Command::MenuSetEnabled, 1},
    {Command::MenuSetIcon, 1},
    {Command::MenuSetText, 1},
    {Command::MenuText, 1},

    {Command::PathLastComponent, 1},
    {Command::PathFolderPart, 1},
    {Command::PathExtension, 1},
    {Command::PathIsAbsolute, 1},
    {Command::PathJoin, 1},
    {Command::PathNormalise, 1},
    {Command::PathResolveSequence, 1},
    {Command::PathResolveKnownFolder, 1},

    {Command::ProcessRestart, 1},

    {Command::ResourceRelease, 1},

    {Command::TrayFindById, 1},
    {Command::TrayCreate, 1},
    {Command::TrayRemoveById, 1},
    {Command::TraySetImage, 1},
    {Command::TraySetTemplate, 1},
    {Command::TraySetImageAndTemplate, 1},
    {Command::TraySetMenu, 1},
    {Command::TraySetMenuOnLeftClick, 1},
    {Command::TraySetTempFolder, 1},
    {Command::TraySetTitle, 1},
    {Command::TraySetTooltip, 1},
    {Command::TraySetVisible, 1},

    {Command::UpdaterCheck, 1},
    {Command::UpdaterDownload, 1},
    {Command::UpdaterDownloadAndInstall, 1},
    {Command::UpdaterInstall, 1},

    {Command::ViewList, 1},
    {Command::ViewDevTools, 1},
    {Command::ViewPosition, 1},
    {Command::ViewSize, 1},

    {Command::WindowActivityName, 1},
    {Command::WindowMonitors, 1},
    {Command::WindowCurrentMonitor, 1},
    {Command::WindowCursorPosition, 1},
    {Command::WindowList, 1},
    {Command::WindowInnerPosition, 1},
    {Command::WindowInnerSize, 1},
    {Command::WindowInternalToggleMaximise, 1},
    {Command::WindowIsOnTop, 1},
    {Command::WindowIsClosable, 1},
    {Command::WindowIsDecorated, 1},
    {Command::WindowIsEnabled, 1},
    {Command::WindowIsFocused, 2},
    {Command::WindowIsFullscreen, 1},
    {Command::WindowIsMaximisable, 1},
    {Command::WindowIsMaximised, 1},
    {Command::WindowIsMinimisable, 1},
    {Command::WindowIsMinimised, 1},
    {Command::WindowIsResizable, 1},
    {Command::WindowIsVisible, 2},
    {Command::WindowMonitorAtPoint, 1},
    {Command::WindowOuterPosition, 1},
    {Command::WindowOuterSize, 1},
    {Command::WindowPrimaryMonitor, 1},
    {Command::WindowRequestAttention, 1},
    {Command::WindowScaleFactor, 1},
    {Command::WindowSceneId, 1},
    {Command::WindowFocus, 1},
    {Command::WindowShow, 1},
    {Command::WindowTheme, 1},
    {Command::WindowTitle, 1},
};

constexpr std::string_view kMainWindowLabel = "main";

shell::Result<shell::PermissionEntry> main_window_entry()
{
    // A plain label always parses; failing here would be a fault in the program itself.
    auto pattern = shell::GlobPattern::parse(kMainWindowLabel);
    if (!pattern)
        return Failure{"the window pattern of the grants does not parse: " + pattern.error()};
    shell::PermissionEntry entry;
    entry.context = shell::ExecutionContext::local();
    entry.window_patterns.push_back(std::move(pattern).value());
    return entry;
}

} // namespace

shell::Result<PermissionTable> build_permission_table()
{
    PermissionTable table;
    table.manifests = build_manifest_map();
    auto const made = main_window_entry();
    if (!made)
        return made.failure();
    auto const& entry = made.value();
    for (auto const& grant : kMainWindowGrants)
        table.resolved_grants.emplace(shell::command_identifier(grant.command),
                                      std::vector<shell::PermissionEntry>(static_cast<std::size_t>(grant.entries), entry));
    return table;
}

} // namespace kelvo
