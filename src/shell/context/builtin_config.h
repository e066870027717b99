#pragma once

#include "shell/context/app_identity.h"
#include "shell/context/window_settings.h"
#include "shell/platform/url.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kelvo {

struct BuildSettings {
    shell::Url dev_url;            // where a development build would load the page from
    std::string frontend_dist;     // the built page, relative to the configuration's folder
};

struct SecuritySettings {
    std::optional<std::string> csp;      // none: no policy header, script hashes unused
    std::optional<std::string> dev_csp;  // none
    bool asset_protocol_enabled = false; // the local-file protocol stays off
};

// Packaging icons, relative to the configuration's folder, in bundle order.
struct BundleIcons {
    std::vector<std::string> paths;
};

enum class WebViewInstallMode { DownloadBootstrapper };

struct WindowsPackaging {
    WebViewInstallMode webview_install_mode = WebViewInstallMode::DownloadBootstrapper;
    bool webview_install_silent = true;
};

struct BuiltinConfig {
    AppIdentity identity;
    BuildSettings build;
    std::vector<WindowSettings> windows;
    SecuritySettings security;
    std::optional<std::string> tray_icon;  // none: the setup step makes the tray icon
    BundleIcons icons;
    WindowsPackaging windows_packaging;
    // Command-set key -> its settings; the updater's entry is the UpdaterSettings object.
    nlohmann::ordered_json plugins = nlohmann::ordered_json::object();
};

// The updater command set's key in BuiltinConfig::plugins: config/ writes it, the set reads it.
inline constexpr char kUpdaterPluginKey[] = "updater";

} // namespace kelvo
