#pragma once

#include "config/builtin_config.h"
#include "config/package_info.h"
#include "config/permission_table.h"
#include "shell/core/asset_table.h"
#include "shell/rgba_image.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvo {

// Everything the shell starts the program with. Owns its members except the icon's pixels,
// which stay in the program's constant data.
struct AppContext {
    BuiltinConfig config;
    PackageInfo package;
    std::optional<std::vector<std::uint8_t>> app_icon;   // none: other platforms only
    std::optional<shell::RgbaImageView> default_window_icon;
    std::optional<shell::RgbaImage> tray_icon;           // none: the setup step makes it
    PermissionTable permissions;
    shell::AssetTable assets;
    std::optional<std::vector<std::string>> global_scripts;  // none
};

} // namespace kelvo
