/*
 * Checks the application context built from a one-file asset table: identity and package data, the
 * single main window with every setting, build and security settings, the updater plugin entry,
 * and the icon and asset tables. Each test builds a fresh context through built(), which records a
 * failure if building fails, and then reads fields directly from the result.
 */
#include "config/build_app_context.h"
#include "config/default_window_icon.h"
#include "config/deployment.h"
#include "config/updater_settings.h"
#include "shell/updater/minisign.h"

#include <gtest/gtest.h>

namespace {

// A minimal asset table with one page file and one script hash, enough to build a context. The
// same hash is expected back unchanged in IconTablesAndAssets.
kelvo::AppContext built()
{
    shell::AssetTable assets;
    assets.files.emplace("/index.html", shell::EmbeddedAsset{"/index.html", {}});
    assets.script_hashes.push_back("'sha256-x'");
    auto context = kelvo::build_app_context(std::move(assets));
    EXPECT_TRUE(context.ok());
    return std::move(context).value();
}

TEST(BuildAppContext, IdentityAndPackageInformation)
{
    auto context = built();
    auto const& identity = context.config.identity;
    EXPECT_EQ(identity.product_name, "Kelvo Messenger");
    EXPECT_EQ(identity.version, "0.1.25");
    EXPECT_EQ(identity.identifier, "com.quillarn.kelvomessenger");
    EXPECT_EQ(identity.identifier.size(), 27u);

    auto const& package = context.package;
    EXPECT_EQ(package.name, "Kelvo Messenger");
    // The version text "0.1.25" is also held as its three numbers, with both extra text parts
    // empty.
    EXPECT_EQ(package.version, (shell::SemanticVersion{0, 1, 25, "", ""}));
    EXPECT_EQ(package.authors.size(), 3u);
    EXPECT_EQ(package.description.size(), 11u);
    EXPECT_EQ(package.native_module_name, "app");
}

TEST(BuildAppContext, OneWindowMainWithEverySetting)
{
    auto context = built();
    ASSERT_EQ(context.config.windows.size(), 1u);
    auto const& w = context.config.windows.front();
    EXPECT_EQ(w.label, "main");
    EXPECT_TRUE(w.create);
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "Kelvo Messenger");
    EXPECT_EQ(w.width, 1000);
    EXPECT_EQ(w.height, 720);
    EXPECT_EQ(w.min_width, 480);
    EXPECT_EQ(w.min_height, 480);
    // None of the optional maximum sizes or positions is set.
    EXPECT_FALSE(w.max_width || w.max_height || w.x || w.y);
    EXPECT_FALSE(w.center);
    EXPECT_TRUE(w.resizable && w.maximizable && w.minimizable && w.closable);
    EXPECT_FALSE(w.fullscreen || w.maximized);
    EXPECT_TRUE(w.focus && w.focusable && w.visible);
    EXPECT_TRUE(w.decorations && w.shadow);
    EXPECT_FALSE(w.transparent);
    EXPECT_FALSE(w.always_on_top || w.always_on_bottom || w.visible_on_all_workspaces);
    EXPECT_FALSE(w.skip_taskbar || w.content_protected);
    EXPECT_FALSE(w.theme);
    EXPECT_TRUE(w.drag_drop_enabled);
    EXPECT_FALSE(w.incognito || w.use_https_scheme || w.zoom_hotkeys_enabled);
    EXPECT_FALSE(w.browser_extensions_enabled || w.javascript_disabled);
    EXPECT_TRUE(w.general_autofill_enabled);
    EXPECT_FALSE(w.devtools || w.user_agent || w.additional_browser_args || w.proxy_url || w.data_directory);
    EXPECT_FALSE(w.background_color || w.background_throttling || w.window_effects);
    EXPECT_FALSE(w.parent || w.window_classname || w.prevent_overflow);
}

TEST(BuildAppContext, BuildSecurityAndPackagingSettings)
{
    auto context = built();
    auto const& config = context.config;
    EXPECT_EQ(config.build.dev_url.scheme, "http");
    EXPECT_EQ(config.build.dev_url.host, "localhost");
    EXPECT_EQ(config.build.dev_url.port, 5103u);
    EXPECT_EQ(config.build.dev_url.path, "/");
    EXPECT_EQ(config.build.frontend_dist, "../dist");
    EXPECT_FALSE(config.security.csp || config.security.dev_csp);
    EXPECT_FALSE(config.security.asset_protocol_enabled);
    EXPECT_FALSE(config.tray_icon);
    // The icon paths are compared in order, not as a set.
    EXPECT_EQ(config.icons.paths, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                            "icons/128x128@2x.png", "icons/icon.icns",
                                                            "icons/icon.ico"}));
    EXPECT_EQ(config.windows_packaging.webview_install_mode, kelvo::WebViewInstallMode::DownloadBootstrapper);
    EXPECT_TRUE(config.windows_packaging.webview_install_silent);
}

TEST(BuildAppContext, UpdaterSettingsAreTheOnlyPluginEntry)
{
    auto context = built();
    auto const& plugins = context.config.plugins;
    ASSERT_EQ(plugins.size(), 1u);
    // at() throws when the key is absent, so a missing updater entry fails the test as well as a
    // wrong member count.
    auto const& updater = plugins.at(kelvo::kUpdaterPluginKey);
    ASSERT_EQ(updater.size(), 2u);
    EXPECT_EQ(updater.begin().key(), "endpoints");  // member order is part of the record
    // The endpoint is the deployment's default server address with /updates/latest.json appended.
    std::string endpoint = std::string(kelvo::deployment::kDefaultServerUrl) + "/updates/latest.json";
    EXPECT_EQ(updater.at("endpoints"), nlohmann::ordered_json::array({endpoint}));
    EXPECT_EQ(updater.at("pubkey"), kelvo::deployment::kUpdaterPubkey);
    // The public key must also parse as a minisign key, not merely equal the deployment constant.
    EXPECT_TRUE(shell::updater::parse_minisign_key(kelvo::deployment::kUpdaterPubkey).ok());
}

TEST(BuildAppContext, UpdaterEndpointOfTheBuiltInServerHas47Characters)
{
    // The built-in address has 27 characters and /updates/latest.json adds 20, giving the 47
    // checked below. The dump must list endpoints before pubkey.
    auto settings = kelvo::make_updater_settings("https://chat.quillarn.co.kr", "key");
    EXPECT_EQ(settings.dump(), R"({"endpoints":["https://chat.quillarn.co.kr/updates/latest.json"],"pubkey":"key"})");
    EXPECT_EQ(settings["endpoints"][0].get<std::string>().size(), 47u);
}

TEST(BuildAppContext, IconTablesAndAssets)
{
    auto context = built();
    // No app icon, tray icon or global scripts are built; only the default window icon is.
    EXPECT_FALSE(context.app_icon);
    EXPECT_FALSE(context.tray_icon);
    EXPECT_FALSE(context.global_scripts);
    ASSERT_TRUE(context.default_window_icon);
    EXPECT_EQ(context.default_window_icon->width, 32u);
    EXPECT_EQ(context.default_window_icon->height, 32u);
    // 4096 bytes for 32 × 32 pixels is four bytes per pixel.
    EXPECT_EQ(context.default_window_icon->pixels.size(), 4096u);
    // Refers to the constant pixels, never a copy.
    EXPECT_EQ(context.default_window_icon->pixels.data(), kelvo::default_window_icon_pixels().data());
    EXPECT_EQ(context.assets.files.size(), 1u);
    EXPECT_EQ(context.assets.script_hashes, std::vector<std::string>{"'sha256-x'"});
}

} // namespace
