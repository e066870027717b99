#pragma once

#include "shell/context/builtin_config.h"
#include "shell/context/package_info.h"
#include "shell/core/permission_table.h"
#include "shell/platform/asset_table.h"
#include "shell/core/rgba_image.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvo {

// Everything the shell starts the program with. The shell owns the record; config/ builds
// the program's one (build_app_context). Owns its members except the icon's pixels,
// which stay in the program's constant data.
struct AppContext {
    BuiltinConfig config;
    PackageInfo package;
    std::optional<std::vector<std::uint8_t>> app_icon;   // none: other platforms only
    std::optional<shell::RgbaImageView> default_window_icon;
    std::optional<shell::RgbaImage> tray_icon;           // none: the setup step makes it
    shell::PermissionTable permissions;
    shell::AssetTable assets;
    std::optional<std::vector<std::string>> global_scripts;  // none
};

} // namespace kelvo
