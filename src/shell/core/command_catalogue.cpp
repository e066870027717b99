/*
 * Keeps two constant tables, one row per command set and one per command, and builds every
 * permission-facing string from their words. Each table is indexed by its enumeration's value. A
 * compile-time check proves that row i carries enumerator i, so lookups index the arrays directly
 * instead of searching. Command identifiers, manifest keys, rule ids and group ids are all made by
 * joining table words with fixed prefixes and separators; rule ids also turn underscores into
 * hyphens. find_command is the one reverse lookup, served from a map built on its first call out
 * of the same command table.
 */
#include "shell/core/command_catalogue.h"

#include <algorithm>
#include <array>
#include <map>

namespace shell {

namespace {

using S = CommandSetId;
using C = Command;

// Within a set, the names are chosen so that their byte order is the order in which the
// permission data lists the granted commands; names carry no digits, so turning underscores
// into hyphens for rule identifiers keeps that order.
constexpr CommandSetInfo kSets[] = {
    {S::Application, "app", true},
    {S::Dialog, "dialog", false},
    {S::Event, "event", true},
    {S::FileSystem, "fs", false},
    {S::Image, "image", true},
    {S::Logging, "log", false},
    {S::Menu, "menu", true},
    {S::Path, "path", true},
    {S::ProcessControl, "process", false},
    {S::Resource, "resource", true},
    {S::Tray, "tray", true},
    {S::Updater, "updater", false},
    {S::WebView, "webview", true},
    {S::Window, "window", true},
};

// One row per Command, in enumeration order. The set column picks the set name that prefixes the
// identifier, so a word such as open or create can repeat across sets without clashing: FsOpen
// becomes "kv/fs/open" and DialogOpenFile becomes "kv/dialog/open". Adding a command means adding
// its enumerator and its row at the same position, or the static_assert below fails.
constexpr CommandInfo kCommands[] = {
    {C::AppBundleKind, S::Application, "bundle_kind"},
    {C::AppIdentifier, S::Application, "identifier"},
    {C::AppName, S::Application, "name"},
    {C::AppListen, S::Application, "observe"},
    {C::AppUnlisten, S::Application, "observe_stop"},
    {C::AppMultiWindow, S::Application, "shell_multiwindow"},
    {C::AppShellVersion, S::Application, "shell_version"},
    {C::AppVersion, S::Application, "version"},
    {C::AppShow, S::Application, "show"},
    {C::AppHide, S::Application, "hide"},
    {C::AppDefaultWindowIcon, S::Application, "default_window_icon"},
    {C::AppDataStoreIds, S::Application, "data_store_ids"},
    {C::AppRemoveDataStore, S::Application, "data_store_remove"},
    {C::AppSetTheme, S::Application, "set_theme"},
    {C::AppSetDockVisible, S::Application, "set_dock_visible"},

    {C::DialogMessageBox, S::Dialog, "message_box"},
    {C::DialogOpenFile, S::Dialog, "open"},
    {C::DialogSaveFile, S::Dialog, "save"},

    {C::EventEmitAll, S::Event, "broadcast"},
    {C::EventEmitTo, S::Event, "deliver_to"},
    {C::EventListen, S::Event, "listen"},
    {C::EventUnlisten, S::Event, "unlisten"},

    {C::FsListFolder, S::FileSystem, "list_folder"},
    {C::FsOpen, S::FileSystem, "open"},
    {C::FsRead, S::FileSystem, "read"},
    {C::FsSeek, S::FileSystem, "seek"},
    {C::FsReadFile, S::FileSystem, "read_file"},
    {C::FsReadTextFile, S::FileSystem, "read_text_file"},
    {C::FsLinesBegin, S::FileSystem, "lines_begin"},
    {C::FsLinesNext, S::FileSystem, "lines_next"},
    {C::FsExists, S::FileSystem, "exists"},
    {C::FsStatus, S::FileSystem, "status"},
    {C::FsStatusOfLink, S::FileSystem, "status_of_link"},
    {C::FsStatusOfOpen, S::FileSystem, "status_of_open"},
    {C::FsSize, S::FileSystem, "size_of"},
    {C::FsWatch, S::FileSystem, "watch"},
    {C::FsUnwatch, S::FileSystem, "unwatch"},
    {C::FsMakeFolder, S::FileSystem, "make_folder"},
    {C::FsCreate, S::FileSystem, "create"},
    {C::FsCopy, S::FileSystem, "copy"},
    {C::FsRemove, S::FileSystem, "remove"},
    {C::FsRename, S::FileSystem, "rename"},
    {C::FsTruncate, S::FileSystem, "truncate"},
    {C::FsTruncateOpen, S::FileSystem, "truncate_open"},
    {C::FsWrite, S::FileSystem, "write"},
    {C::FsWriteFile, S::FileSystem, "write_file"},
    {C::FsWriteTextFile, S::FileSystem, "write_text_file"},
    {C::FsScopedAccessBegin, S::FileSystem, "scoped_access_begin"},
    {C::FsScopedAccessEnd, S::FileSystem, "scoped_access_end"},

    {C::ImageFromFileBytes, S::Image, "decode_bytes"},
    {C::ImageFromFilePath, S::Image, "decode_path"},
    {C::ImageFromPixels, S::Image, "from_pixels"},
    {C::ImagePixels, S::Image, "pixel_data"},
    {C::ImageSize, S::Image, "pixel_size"},

    {C::LogRecord, S::Logging, "record"},

    {C::MenuAppend, S::Menu, "add_items"},
    {C::MenuCreateDefault, S::Menu, "build_default"},
    {C::MenuFindItem, S::Menu, "find_item"},
    {C::MenuInsert, S::Menu, "insert_items"},
    {C::MenuIsChecked, S::Menu, "is_marked"},
    {C::MenuIsEnabled, S::Menu, "is_sensitive"},
    {C::MenuItems, S::Menu, "list_items"},
    {C::MenuCreate, S::Menu, "make"},
    {C::MenuPopUp, S::Menu, "pop_up"},
    {C::MenuPrepend, S::Menu, "prepend_items"},
    {C::MenuRemove, S::Menu, "remove_item"},
    {C::MenuRemoveAt, S::Menu, "remove_item_at"},
    {C::MenuSetAccelerator, S::Menu, "set_accelerator"},
    {C::MenuSetAppMenu, S::Menu, "set_app_menu"},
    {C::MenuSetMacHelpMenu, S::Menu, "set_help_menu"},
    {C::MenuSetWindowMenu, S::Menu, "set_in_window"},
    {C::MenuSetMacWindowMenu, S::Menu, "set_mac_window_menu"},
    {C::MenuSetChecked, S::Menu, "set_marked"},
    {C::MenuSetEnabled, S::Menu, "set_sensitive"},
    {C::MenuSetIcon, S::Menu, "set_symbol"},
    {C::MenuSetText, S::Menu, "set_text"},
    {C::MenuText, S::Menu, "text"},

    {C::PathLastComponent, S::Path, "base_name"},
    {C::PathFolderPart, S::Path, "dir_part"},
    {C::PathExtension, S::Path, "extension"},
    {C::PathIsAbsolute, S::Path, "is_rooted"},
    {C::PathJoin, S::Path, "join_parts"},
    {C::PathNormalise, S::Path, "normalise"},
    {C::PathResolveSequence, S::Path, "resolve_all"},
    {C::PathResolveKnownFolder, S::Path, "resolve_known"},

    {C::ProcessExit, S::ProcessControl, "exit"},
    {C::ProcessRestart, S::ProcessControl, "restart"},

    {C::ResourceRelease, S::Resource, "release"},

    {C::TrayFindById, S::Tray, "by_id"},
    {C::TrayCreate, S::Tray, "create"},
    {C::TrayRemoveById, S::Tray, "drop_by_id"},
    {C::TraySetImage, S::Tray, "set_image"},
    {C::TraySetTemplate, S::Tray, "set_image_template"},
    {C::TraySetImageAndTemplate, S::Tray, "set_image_with_template"},
    {C::TraySetMenu, S::Tray, "set_menu"},
    {C::TraySetMenuOnLeftClick, S::Tray, "set_menu_on_primary"},
    {C::TraySetTempFolder, S::Tray, "set_scratch_folder"},
    {C::TraySetTitle, S::Tray, "set_title"},
    {C::TraySetTooltip, S::Tray, "set_tooltip"},
    {C::TraySetVisible, S::Tray, "set_visible"},

    {C::UpdaterCheck, S::Updater, "check"},
    {C::UpdaterDownload, S::Updater, "download"},
    {C::UpdaterDownloadAndInstall, S::Updater, "download_and_install"},
    {C::UpdaterInstall, S::Updater, "install"},

    {C::ViewList, S::WebView, "enumerate"},
    {C::ViewDevTools, S::WebView, "inspector"},
    {C::ViewPosition, S::WebView, "place"},
    {C::ViewSize, S::WebView, "size"},
    {C::ViewCreate, S::WebView, "create"},
    {C::ViewCreateWithWindow, S::WebView, "create_with_window"},
    {C::ViewClearData, S::WebView, "clear_data"},
    {C::ViewPrint, S::WebView, "print"},
    {C::ViewReparent, S::WebView, "move_to_window"},
    {C::ViewSetAutoResize, S::WebView, "set_follow_size"},
    {C::ViewSetBackground, S::WebView, "set_background"},
    {C::ViewSetFocus, S::WebView, "set_focus"},
    {C::ViewSetPosition, S::WebView, "set_place"},
    {C::ViewSetSize, S::WebView, "set_size"},
    {C::ViewSetZoom, S::WebView, "set_zoom"},
    {C::ViewClose, S::WebView, "close"},
    {C::ViewHide, S::WebView, "hide"},
    {C::ViewShow, S::WebView, "show"},

    {C::WindowActivityName, S::Window, "activity_tag"},
    {C::WindowMonitors, S::Window, "all_displays"},
    {C::WindowCurrentMonitor, S::Window, "display_of_window"},
    {C::WindowCursorPosition, S::Window, "global_pointer"},
    {C::WindowList, S::Window, "hosted_windows"},
    {C::WindowInnerPosition, S::Window, "interior_origin"},
    {C::WindowInnerSize, S::Window, "interior_size"},
    {C::WindowIsOnTop, S::Window, "is_atop"},
    {C::WindowIsClosable, S::Window, "is_closable"},
    {C::WindowIsDecorated, S::Window, "is_decorated"},
    {C::WindowIsEnabled, S::Window, "is_enabled"},
    {C::WindowIsFocused, S::Window, "is_focused"},
    {C::WindowIsFullscreen, S::Window, "is_fullscreen"},
    {C::WindowIsMaximisable, S::Window, "is_maximisable"},
    {C::WindowIsMaximised, S::Window, "is_maximised"},
    {C::WindowIsMinimisable, S::Window, "is_minimisable"},
    {C::WindowIsMinimised, S::Window, "is_minimised"},
    {C::WindowIsResizable, S::Window, "is_resizable"},
    {C::WindowIsVisible, S::Window, "is_visible"},
    {C::WindowMonitorAtPoint, S::Window, "locate_display"},
    {C::WindowOuterPosition, S::Window, "overall_origin"},
    {C::WindowOuterSize, S::Window, "overall_size"},
    {C::WindowPrimaryMonitor, S::Window, "primary_display"},
    {C::WindowScaleFactor, S::Window, "scale_ratio"},
    {C::WindowSceneId, S::Window, "scene_tag"},
    {C::WindowTheme, S::Window, "theme"},
    {C::WindowTitle, S::Window, "title"},
    {C::WindowCentre, S::Window, "centre"},
    {C::WindowClose, S::Window, "close"},
    {C::WindowCreate, S::Window, "create"},
    {C::WindowDestroy, S::Window, "destroy"},
    {C::WindowHide, S::Window, "hide"},
    {C::WindowInternalToggleMaximise, S::Window, "internal_flip_maximised"},
    {C::WindowMaximise, S::Window, "maximise"},
    {C::WindowMinimise, S::Window, "minimise"},
    {C::WindowRequestAttention, S::Window, "request_attention"},
    {C::WindowFocus, S::Window, "set_focus"},
    {C::WindowShow, S::Window, "show"},
    {C::WindowStartMove, S::Window, "begin_move"},
    {C::WindowStartResize, S::Window, "begin_resize"},
    {C::WindowToggleMaximise, S::Window, "flip_maximised"},
    {C::WindowUnmaximise, S::Window, "unmaximise"},
    {C::WindowUnminimise, S::Window, "unminimise"},
    {C::WindowSetBelowAll, S::Window, "set_keep_below"},
    {C::WindowSetOnTop, S::Window, "set_keep_above"},
    {C::WindowSetBackground, S::Window, "set_background"},
    {C::WindowSetBadgeCount, S::Window, "set_badge_count"},
    {C::WindowSetBadgeLabel, S::Window, "set_badge_label"},
    {C::WindowSetClosable, S::Window, "set_closable"},
    {C::WindowSetContentProtected, S::Window, "set_content_protected"},
    {C::WindowSetCursorGrab, S::Window, "set_pointer_grab"},
    {C::WindowSetCursorIcon, S::Window, "set_pointer_icon"},
    {C::WindowSetCursorPosition, S::Window, "set_pointer_position"},
    {C::WindowSetCursorVisible, S::Window, "set_pointer_visible"},
    {C::WindowSetDecorated, S::Window, "set_decorated"},
    {C::WindowSetEffects, S::Window, "set_effects"},
    {C::WindowSetEnabled, S::Window, "set_enabled"},
    {C::WindowSetFocusable, S::Window, "set_focusable"},
    {C::WindowSetFullscreen, S::Window, "set_fullscreen"},
    {C::WindowSetIcon, S::Window, "set_icon"},
    {C::WindowSetCursorPassThrough, S::Window, "set_pointer_passthrough"},
    {C::WindowSetMaximumSize, S::Window, "set_maximum_size"},
    {C::WindowSetMaximisable, S::Window, "set_maximisable"},
    {C::WindowSetMinimumSize, S::Window, "set_minimum_size"},
    {C::WindowSetMinimisable, S::Window, "set_minimisable"},
    {C::WindowSetOverlayIcon, S::Window, "set_overlay_icon"},
    {C::WindowSetPosition, S::Window, "set_origin"},
    {C::WindowSetProgress, S::Window, "set_progress"},
    {C::WindowSetResizable, S::Window, "set_resizable"},
    {C::WindowSetShadow, S::Window, "set_shadow"},
    {C::WindowSetSimpleFullscreen, S::Window, "set_simple_fullscreen"},
    {C::WindowSetSize, S::Window, "set_size"},
    {C::WindowSetSizeLimits, S::Window, "set_size_limits"},
    {C::WindowSetSkipTaskbar, S::Window, "set_taskbar_hidden"},
    {C::WindowSetTheme, S::Window, "set_theme"},
    {C::WindowSetTitle, S::Window, "set_title"},
    {C::WindowSetTitleBarStyle, S::Window, "set_title_bar_style"},
    {C::WindowSetAllWorkspaces, S::Window, "set_all_workspaces"},
};

// Runs only at compile time through the static_assert, so a misplaced row stops the build instead
// of making command_info or command_set_info return the wrong entry.
constexpr bool tables_follow_their_enumerations()
{
    // Row i must carry the set whose value is i, because command_set_info indexes kSets by that
    // value.
    for (std::size_t i = 0; i < std::size(kSets); ++i)
        if (static_cast<std::size_t>(kSets[i].set) != i)
            return false;
    // The same rule for commands: a row inserted in the wrong place shifts every later row and
    // fails here.
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (static_cast<std::size_t>(kCommands[i].command) != i)
            return false;
    // With every row matching its index, a row count of last enumerator plus one means no command
    // after the table's last row lacks an entry.
    return std::size(kCommands) == static_cast<std::size_t>(C::WindowSetAllWorkspaces) + 1;
}
static_assert(tables_follow_their_enumerations(), "a catalogue row is out of place");

// Works on a copy and replaces every underscore: "read_text_file" becomes "read-text-file".
std::string hyphenated(std::string_view word)
{
    std::string out(word);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

std::string joined(std::string_view a, std::string_view separator, std::string_view b)
{
    std::string out;
    // Reserving the exact total first means the three appends do not reallocate.
    out.reserve(a.size() + separator.size() + b.size());
    out.append(a).append(separator).append(b);
    return out;
}

constexpr std::string_view kBaseFolderWords[kBaseFolderCount] = {
    // Underscores, not hyphens, inside a word: a hyphen would let "app-cache" sort among the
    // rules of the application folders together instead of after them.
    "app",   "app_cache", "app_config", "app_data",  "app_local", "app_logs",  "audio",
    "cache", "config",    "data",       "desktop",   "documents", "downloads", "executables",
    "fonts", "home",      "local",      "logs",      "pictures",  "public",    "resources",
    "runtime", "temp",    "templates",  "videos",
};

} // namespace

// Returns the sets in table order, which is byte order of their names, from "app" through
// "window".
std::span<CommandSetInfo const> command_sets() { return kSets; }

// Indexes by the enumerator's value, which the static_assert ties to the row holding it.
CommandSetInfo const& command_set_info(CommandSetId set) { return kSets[static_cast<std::size_t>(set)]; }

std::span<CommandInfo const> commands() { return kCommands; }

// Indexes by the enumerator's value in the same way as command_set_info.
CommandInfo const& command_info(Command command) { return kCommands[static_cast<std::size_t>(command)]; }

// Prefix, set name, slash, command name: Command::FsReadFile gives "kv/fs/read_file".
std::string command_identifier(Command command)
{
    auto const& info = command_info(command);
    std::string out(kCommandPrefix);
    // The name is the set's own identifier part, not its manifest key, so core sets carry no
    // umbrella word here.
    out.append(command_set_info(info.set).name).append("/").append(info.name);
    return out;
}

// Returns nullopt for any text that is not exactly one built identifier; no case folding or
// trimming is done.
std::optional<Command> find_command(std::string_view identifier)
{
    // Built on first use; the catalogue is constant, so every thread sees the same map.
    static auto const* const by_identifier = [] {
        // The transparent comparator std::less<> lets find take a string_view without building a
        // std::string for each lookup. The map is allocated once and kept for the rest of the
        // program.
        auto* map = new std::map<std::string, Command, std::less<>>;
        // Each command adds its own identifier; if two identifiers were ever equal, emplace would
        // keep the first command and ignore the second.
        for (auto const& info : kCommands)
            map->emplace(command_identifier(info.command), info.command);
        return map;
    }();
    // A function-local static is initialised once even when several threads call at the same time,
    // so every caller looks up in the finished map.
    auto it = by_identifier->find(identifier);
    if (it == by_identifier->end())
        return std::nullopt;
    return it->second;
}

// Core sets hang below the umbrella key and the others stand alone: Application gives "base:app"
// while Dialog, not core, gives "dialog".
std::string set_key(CommandSetId set)
{
    auto const& info = command_set_info(set);
    return info.core ? joined(kUmbrellaKey, ":", info.name) : std::string(info.name);
}

std::string group_reference(CommandSetId set, std::string_view group)
{
    // The group follows the set key after a colon: Window with kDefaultGroup gives
    // "base:window:standard", Updater gives "updater:standard".
    return joined(set_key(set), ":", group);
}

// Prefix, hyphen, then the word with hyphens for underscores: "set_title" gives "grant-set-title".
std::string allow_rule_id(std::string_view word) { return joined(kAllowPrefix, "-", hyphenated(word)); }

std::string deny_rule_id(std::string_view word) { return joined(kDenyPrefix, "-", hyphenated(word)); }

// Uses the bare command name with no set part, so commands of different sets that share a name get
// the same rule id: WindowClose and ViewClose both give "grant-close".
std::string allow_rule_id(Command command) { return allow_rule_id(command_info(command).name); }

// Command::FsReadFile gives "refuse-read-file".
std::string deny_rule_id(Command command) { return deny_rule_id(command_info(command).name); }

// Ask and Confirm have words of their own; the other three reuse their command's name, so
// DialogKind::Message yields "message_box", which allow_rule_id turns into "grant-message-box".
std::string_view dialog_kind_word(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Ask: return "question";
    case DialogKind::Confirm: return "confirmation";
    case DialogKind::Message: return command_info(Command::DialogMessageBox).name;
    case DialogKind::Open: return command_info(Command::DialogOpenFile).name;
    case DialogKind::Save: return command_info(Command::DialogSaveFile).name;
    }
    // Reached only for a value outside the enumeration, since every enumerator returns inside the
    // switch.
    return {};
}

// Returns fixed ids that already use hyphens, so callers use them as they are and do not pass them
// through allow_rule_id.
std::string_view fs_bundle_rule_id(FsBundleRule rule)
{
    switch (rule) {
    case FsBundleRule::AllReads: return "grant-every-read";
    case FsBundleRule::FolderReads: return "grant-folder-reads";
    case FsBundleRule::FileReads: return "grant-file-reads";
    case FsBundleRule::Metadata: return "grant-metadata";
    case FsBundleRule::AllWrites: return "grant-every-write";
    case FsBundleRule::FileWrites: return "grant-file-writes";
    case FsBundleRule::AppFoldersCreate: return "grant-app-folders-create";
    case FsBundleRule::AppFoldersDeepReads: return "grant-app-folders-deep-reads";
    }
    return {};
}

// Both ids start with the deny prefix, matching their role as denials, but are spelt as whole
// literals.
std::string_view fs_view_data_rule_id(FsViewDataRule rule)
{
    switch (rule) {
    case FsViewDataRule::Linux: return "refuse-view-data-linux";
    case FsViewDataRule::Windows: return "refuse-view-data-windows";
    }
    return {};
}

// Indexes kBaseFolderWords by the enumerator's value, so the word list must keep the enumeration's
// order: BaseFolder::AppCache is index 1 and gives "app_cache".
std::string_view base_folder_word(BaseFolder folder)
{
    return kBaseFolderWords[static_cast<std::size_t>(folder)];
}

// BaseFolder::Documents gives "{documents}"; AppLog keeps its underscore and gives "{app_logs}".
std::string folder_placeholder(BaseFolder folder)
{
    return joined("{", base_folder_word(folder), "}");
}

std::string fs_scope_rule_id(BaseFolder folder, ScopeReach reach)
{
    // The folder word is not hyphenated here, so underscores stay: AppCache gives
    // "reach-app_cache" as its base.
    std::string id = joined("reach", "-", base_folder_word(folder));
    switch (reach) {
    // The plain form covers the folder and its direct entries; the other reaches add a suffix.
    // Home gives "reach-home", "reach-home-itself" or "reach-home-tree".
    case ScopeReach::FolderAndEntries: break;
    case ScopeReach::FolderOnly: id += "-itself"; break;
    case ScopeReach::Recursive: id += "-tree"; break;
    }
    return id;
}

std::string fs_folder_group_id(BaseFolder folder, FolderAccess access)
{
    // Listed in the order of FolderAccess, which the indexing below relies on: Read is index 2 and
    // gives "read".
    static constexpr std::string_view kKinds[] = {"meta", "meta-tree", "read",
                                                  "read-tree", "write", "write-tree"};
    // Folder word, hyphen, access kind: Documents with ReadRecursive gives "documents-read-tree",
    // AppData with Write gives "app_data-write".
    return joined(base_folder_word(folder), "-", kKinds[static_cast<std::size_t>(access)]);
}

} // namespace shell
