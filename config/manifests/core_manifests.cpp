/*
 * Registers the permission manifests of the eight core command sets. Each set is paired with the
 * list of its commands that form its default group. add_core_manifests stores the manifest that
 * pattern_manifest builds from each pair in the map, under the key set_key gives for that set.
 */
#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

namespace {

using C = Command;

// Each list is its set's default group in member order; the set's other commands have rules
// but stay outside the group.
constexpr Command kApplication[] = {
    C::AppVersion, C::AppName, C::AppShellVersion, C::AppIdentifier, C::AppBundleKind, C::AppListen,
    C::AppUnlisten, C::AppMultiWindow,
};

constexpr Command kEvent[] = {C::EventListen, C::EventUnlisten, C::EventEmitAll, C::EventEmitTo};

constexpr Command kImage[] = {
    C::ImageFromPixels, C::ImageFromFileBytes, C::ImageFromFilePath, C::ImagePixels, C::ImageSize,
};

constexpr Command kMenu[] = {
    C::MenuCreate, C::MenuAppend, C::MenuPrepend, C::MenuInsert, C::MenuRemove, C::MenuRemoveAt,
    C::MenuItems, C::MenuFindItem, C::MenuPopUp, C::MenuCreateDefault, C::MenuSetAppMenu,
    C::MenuSetWindowMenu, C::MenuText, C::MenuSetText, C::MenuIsEnabled, C::MenuSetEnabled,
    C::MenuSetAccelerator, C::MenuSetMacWindowMenu, C::MenuSetMacHelpMenu, C::MenuIsChecked,
    C::MenuSetChecked, C::MenuSetIcon,
};

constexpr Command kPath[] = {
    C::PathResolveKnownFolder, C::PathResolveSequence, C::PathNormalise, C::PathJoin,
    C::PathFolderPart, C::PathExtension, C::PathLastComponent, C::PathIsAbsolute,
};

// The resource set's default group holds this single command.
constexpr Command kResource[] = {C::ResourceRelease};

constexpr Command kTray[] = {
    C::TrayCreate, C::TrayFindById, C::TrayRemoveById, C::TraySetImage, C::TraySetMenu,
    C::TraySetTooltip, C::TraySetTitle, C::TraySetVisible, C::TraySetTempFolder, C::TraySetTemplate,
    C::TraySetImageAndTemplate, C::TraySetMenuOnLeftClick,
};

constexpr Command kWebView[] = {C::ViewList, C::ViewPosition, C::ViewSize, C::ViewDevTools};

// Pairs a set with its default members; the span views one of the static arrays above, so every
// row stays valid for the whole run.
struct CoreSet {
    CommandSetId set;
    std::span<Command const> default_members;
};

// One row per core set; the loop below registers exactly the sets listed here, in this order.
constexpr CoreSet kCoreSets[] = {
    {CommandSetId::Application, kApplication}, {CommandSetId::Event, kEvent},
    {CommandSetId::Image, kImage},             {CommandSetId::Menu, kMenu},
    {CommandSetId::Path, kPath},               {CommandSetId::Resource, kResource},
    {CommandSetId::Tray, kTray},               {CommandSetId::WebView, kWebView},
};

} // namespace

void add_core_manifests(ManifestMap& map)
{
    for (auto const& core : kCoreSets)
        map.emplace(shell::set_key(core.set), pattern_manifest(core.set, core.default_members));
}

} // namespace kelvo::manifests
