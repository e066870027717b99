#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The one place where the shell's ready-made command sets, their commands, and the identifiers
// of their permission rules and groups are spelt. Everything else (the permission table, the
// bridge, the tests) names a command by its role and asks this catalogue for the text, so that
// the byte order the permission data depends on is decided here alone.
namespace shell {

enum class CommandSetId : std::uint8_t {
    Application,
    Dialog,
    Event,
    FileSystem,
    Image,
    Logging,
    Menu,
    Path,
    ProcessControl,
    Resource,
    Tray,
    Updater,
    WebView,
    Window,
};

// Every command of every ready-made set, by role, grouped by set.
enum class Command : std::uint16_t {
    // Application: facts about the program and the shell, application-wide appearance.
    AppBundleKind,          // the kind of installation package the program came from
    AppIdentifier,
    AppName,
    AppListen,              // listener for an application-level event
    AppUnlisten,
    AppMultiWindow,         // does the shell support more than one window
    AppShellVersion,
    AppVersion,
    AppShow,
    AppHide,
    AppDefaultWindowIcon,
    AppDataStoreIds,
    AppRemoveDataStore,
    AppSetTheme,
    AppSetDockVisible,

    // Dialogs.
    DialogMessageBox,
    DialogOpenFile,
    DialogSaveFile,

    // Events between the page and the native side.
    EventEmitAll,
    EventEmitTo,
    EventListen,
    EventUnlisten,

    // File system.
    FsListFolder,
    FsOpen,
    FsRead,                 // from an open file
    FsSeek,
    FsReadFile,
    FsReadTextFile,
    FsLinesBegin,           // line-by-line reading of a text file
    FsLinesNext,
    FsExists,
    FsStatus,
    FsStatusOfLink,         // without following a final link
    FsStatusOfOpen,
    FsSize,
    FsWatch,
    FsUnwatch,
    FsMakeFolder,
    FsCreate,
    FsCopy,
    FsRemove,
    FsRename,
    FsTruncate,
    FsTruncateOpen,
    FsWrite,                // to an open file
    FsWriteFile,            // a whole file from raw bytes
    FsWriteTextFile,
    FsScopedAccessBegin,    // security-scoped resources
    FsScopedAccessEnd,

    // Images held for the page under a resource id.
    ImageFromFileBytes,
    ImageFromFilePath,
    ImageFromPixels,        // RGBA bytes, width and height
    ImagePixels,
    ImageSize,

    // Logging.
    LogRecord,

    // Menus and menu items held for the page.
    MenuAppend,
    MenuCreateDefault,
    MenuFindItem,
    MenuInsert,
    MenuIsChecked,
    MenuIsEnabled,
    MenuItems,
    MenuCreate,             // a menu or a menu item of a given kind
    MenuPopUp,
    MenuPrepend,
    MenuRemove,
    MenuRemoveAt,
    MenuSetAccelerator,
    MenuSetAppMenu,
    MenuSetMacHelpMenu,
    MenuSetWindowMenu,
    MenuSetMacWindowMenu,
    MenuSetChecked,
    MenuSetEnabled,
    MenuSetIcon,
    MenuSetText,
    MenuText,

    // Path arithmetic and well-known folders.
    PathLastComponent,
    PathFolderPart,
    PathExtension,
    PathIsAbsolute,
    PathJoin,
    PathNormalise,
    PathResolveSequence,
    PathResolveKnownFolder,

    // Process control.
    ProcessExit,            // with the caller's exit code
    ProcessRestart,

    // Resources held for the page.
    ResourceRelease,

    // Tray icons the page creates.
    TrayFindById,
    TrayCreate,
    TrayRemoveById,
    TraySetImage,
    TraySetTemplate,
    TraySetImageAndTemplate,
    TraySetMenu,
    TraySetMenuOnLeftClick,
    TraySetTempFolder,
    TraySetTitle,
    TraySetTooltip,
    TraySetVisible,

    // Updater.
    UpdaterCheck,
    UpdaterDownload,
    UpdaterDownloadAndInstall,
    UpdaterInstall,

    // Web views inside the windows.
    ViewList,
    ViewDevTools,           // open or close the developer tools
    ViewPosition,
    ViewSize,
    ViewCreate,
    ViewCreateWithWindow,
    ViewClearData,
    ViewPrint,
    ViewReparent,
    ViewSetAutoResize,
    ViewSetBackground,
    ViewSetFocus,
    ViewSetPosition,
    ViewSetSize,
    ViewSetZoom,
    ViewClose,
    ViewHide,
    ViewShow,

    // Window queries.
    WindowActivityName,
    WindowMonitors,
    WindowCurrentMonitor,
    WindowCursorPosition,
    WindowList,
    WindowInnerPosition,
    WindowInnerSize,
    WindowIsOnTop,
    WindowIsClosable,
    WindowIsDecorated,
    WindowIsEnabled,
    WindowIsFocused,
    WindowIsFullscreen,
    WindowIsMaximisable,
    WindowIsMaximised,
    WindowIsMinimisable,
    WindowIsMinimised,
    WindowIsResizable,
    WindowIsVisible,
    WindowMonitorAtPoint,
    WindowOuterPosition,
    WindowOuterSize,
    WindowPrimaryMonitor,
    WindowScaleFactor,
    WindowSceneId,
    WindowTheme,
    WindowTitle,
    // Window actions.
    WindowCentre,
    WindowClose,
    WindowCreate,
    WindowDestroy,
    WindowHide,
    WindowInternalToggleMaximise,   // sent by the shell itself on a double click on a drag area
    WindowMaximise,
    WindowMinimise,
    WindowRequestAttention,
    WindowFocus,
    WindowShow,
    WindowStartMove,
    WindowStartResize,
    WindowToggleMaximise,
    WindowUnmaximise,
    WindowUnminimise,
    // Window settings.
    WindowSetBelowAll,
    WindowSetOnTop,
    WindowSetBackground,
    WindowSetBadgeCount,
    WindowSetBadgeLabel,
    WindowSetClosable,
    WindowSetContentProtected,
    WindowSetCursorGrab,
    WindowSetCursorIcon,
    WindowSetCursorPosition,
    WindowSetCursorVisible,
    WindowSetDecorated,
    WindowSetEffects,
    WindowSetEnabled,
    WindowSetFocusable,
    WindowSetFullscreen,
    WindowSetIcon,
    WindowSetCursorPassThrough,
    WindowSetMaximumSize,
    WindowSetMaximisable,
    WindowSetMinimumSize,
    WindowSetMinimisable,
    WindowSetOverlayIcon,
    WindowSetPosition,
    WindowSetProgress,
    WindowSetResizable,
    WindowSetShadow,
    WindowSetSimpleFullscreen,
    WindowSetSize,
    WindowSetSizeLimits,
    WindowSetSkipTaskbar,
    WindowSetTheme,
    WindowSetTitle,
    WindowSetTitleBarStyle,
    WindowSetAllWorkspaces,
};

struct CommandSetInfo {
    CommandSetId set;
    std::string_view name;   // the set's part of a command identifier
    bool core;               // present in every shell; its key hangs below the umbrella key
};

struct CommandInfo {
    Command command;
    CommandSetId set;
    std::string_view name;   // lower-case words joined by underscores
};

// A command's identifier is kCommandPrefix + set name + "/" + command name.
inline constexpr std::string_view kCommandPrefix = "kv/";

// Keys of the permission manifests: the umbrella entry's single word, "<umbrella>:<set name>"
// for the core sets, the set name alone for the others.
inline constexpr std::string_view kUmbrellaKey = "base";

// Rule identifiers are prefix + "-" + the command's (or dialog kind's) name with hyphens for
// underscores. The allowing prefix sorts before the denying one.
inline constexpr std::string_view kAllowPrefix = "grant";
inline constexpr std::string_view kDenyPrefix = "refuse";

// The identifier of every set's default group.
inline constexpr std::string_view kDefaultGroup = "standard";

std::span<CommandSetInfo const> command_sets();
CommandSetInfo const& command_set_info(CommandSetId set);

// All commands, in the order of the enumeration.
std::span<CommandInfo const> commands();
CommandInfo const& command_info(Command command);

std::string command_identifier(Command command);
std::optional<Command> find_command(std::string_view identifier);

std::string set_key(CommandSetId set);
// How the umbrella entry's default group names another set's group.
std::string group_reference(CommandSetId set, std::string_view group);

std::string allow_rule_id(std::string_view word);
std::string deny_rule_id(std::string_view word);
std::string allow_rule_id(Command command);
std::string deny_rule_id(Command command);

// The dialog set forms its rules over dialog kinds; the last three kinds are its commands.
enum class DialogKind : std::uint8_t { Ask, Confirm, Message, Open, Save };
std::string_view dialog_kind_word(DialogKind kind);

// File-system rules that name several commands.
enum class FsBundleRule : std::uint8_t {
    AllReads,
    FolderReads,
    FileReads,
    Metadata,
    AllWrites,
    FileWrites,
    AppFoldersCreate,
    AppFoldersDeepReads,
};
std::string_view fs_bundle_rule_id(FsBundleRule rule);

// The two rules, carrying nothing, that stand for the web view's own data folders.
enum class FsViewDataRule : std::uint8_t { Linux, Windows };
std::string_view fs_view_data_rule_id(FsViewDataRule rule);
inline constexpr std::string_view kFsEmptyScopeRule = "reach-nothing";
inline constexpr std::string_view kFsClosingDenialGroup = "withhold-view-data";

// The folders the file-system set's scope rules are built over, in the order of their rules.
enum class BaseFolder : std::uint8_t {
    AppFolders,   // the application's configuration, data, local data, cache and log folders
    AppCache,
    AppConfig,
    AppData,
    AppLocalData,
    AppLog,
    Audio,
    Cache,
    Config,
    Data,
    Desktop,
    Documents,
    Downloads,
    Executables,
    Fonts,
    Home,
    LocalData,
    Log,
    Pictures,
    Public,
    Resources,
    Runtime,
    Temp,
    Templates,
    Videos,
};
inline constexpr int kBaseFolderCount = 25;
std::string_view base_folder_word(BaseFolder folder);
// "{word}": what a scope entry's path pattern starts with for this folder.
std::string folder_placeholder(BaseFolder folder);

enum class ScopeReach : std::uint8_t {
    FolderAndEntries,   // the folder and each entry directly inside it
    FolderOnly,
    Recursive,          // the folder and everything below it
};
std::string fs_scope_rule_id(BaseFolder folder, ScopeReach reach);

enum class FolderAccess : std::uint8_t {
    Metadata,
    MetadataRecursive,
    Read,
    ReadRecursive,
    Write,
    WriteRecursive,
};
std::string fs_folder_group_id(BaseFolder folder, FolderAccess access);

} // namespace shell
