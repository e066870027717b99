#pragma once

#include "shell/core/rgba_image.h"

namespace kelvo {

// The tray's two pictures, made once at setup and only read afterwards.
struct TrayIconPair {
    shell::RgbaImage normal;
    shell::RgbaImage unread;
};

} // namespace kelvo
