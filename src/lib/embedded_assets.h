#pragma once

#include "shell/platform/asset_table.h"

namespace kelvo {
// Generated at build time from the page's build output.
shell::AssetTable embedded_asset_table();
} // namespace kelvo
