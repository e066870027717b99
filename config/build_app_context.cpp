/*
 * Assembles the application's context from built-in constants. Window, build, icon, packaging and
 * updater settings go into the config, then the package record, default icon and permission table
 * are added and the caller's asset table is moved in. Each parse or table build that can fail
 * returns its failure at once, so a partly filled context is never returned.
 */
#include "config/build_app_context.h"

#include "config/default_window_icon.h"
#include "config/permission_table.h"
#include "config/deployment.h"
#include "config/updater_settings.h"

namespace kelvo {

namespace {

constexpr char kProductName[] = "Kelvo Messenger";
constexpr char kVersion[] = "0.1.25";
constexpr char kIdentifier[] = "com.quillarn.kelvomessenger";
constexpr char kDevUrl[] = "http://localhost:5103/";

// Settings for the one window the config declares, labelled "main" and created at start-up: 1000
// by 720 with a floor of 480 by 480, resizable, decorated and not centred.
WindowSettings main_window_settings()
{
    WindowSettings main;
    main.label = "main";
    main.create = true;
    main.url = "index.html";
    main.title = kProductName;
    main.width = 1000;
    main.height = 720;
    main.min_width = 480;
    main.min_height = 480;
    main.center = false;
    main.resizable = main.maximizable = main.minimizable = main.closable = true;
    main.fullscreen = main.maximized = false;
    main.focus = main.focusable = true;
    main.visible = true;
    main.decorations = main.shadow = true;
    main.transparent = false;
    main.always_on_top = main.always_on_bottom = main.visible_on_all_workspaces = false;
    main.skip_taskbar = false;
    main.content_protected = false;
    main.drag_drop_enabled = true;
    main.incognito = false;
    main.use_https_scheme = false;
    main.zoom_hotkeys_enabled = false;
    main.browser_extensions_enabled = false;
    main.javascript_disabled = false;
    main.general_autofill_enabled = true;
    return main;
}

} // namespace

shell::Result<AppContext> build_app_context(shell::AssetTable assets)
{
    AppContext context;
    BuiltinConfig& config = context.config;
    config.identity = AppIdentity{kProductName, kVersion, kIdentifier};
    config.windows.push_back(main_window_settings());

    // The development URL is parsed at run time, so a malformed constant comes back as the
    // returned failure instead of a crash.
    auto dev_url = shell::parse_url(kDevUrl);
    if (!dev_url)
        return dev_url.failure();
    config.build = BuildSettings{std::move(dev_url).value(), "../dist"};
    config.icons.paths = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                          "icons/icon.icns", "icons/icon.ico"};
    config.windows_packaging = WindowsPackaging{WebViewInstallMode::DownloadBootstrapper, true};
    config.plugins[kUpdaterPluginKey] =
        make_updater_settings(deployment::kDefaultServerUrl, deployment::kUpdaterPubkey);

    // Parsed from the identity stored just above, so the package version and the config version
    // cannot differ; this step must come after that assignment.
    auto version = shell::parse_semantic_version(config.identity.version);
    if (!version)
        return version.failure();
    context.package = PackageInfo{kProductName, std::move(version).value(), "KVD",
                                  "A messenger", "app"};

    context.default_window_icon =
        shell::RgbaImageView{default_window_icon_pixels(), kDefaultWindowIconSize, kDefaultWindowIconSize};
    auto permissions = build_permission_table();
    if (!permissions)
        return permissions.failure();
    context.permissions = std::move(permissions).value();
    // The asset table is taken by value and moved in last, after every step that could fail.
    context.assets = std::move(assets);
    return context;
}

} // namespace kelvo
