#pragma once

#include "shell/core/result.h"
#include "shell/core/rgba_image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The icon as a status notifier host reads it: 4 bytes a pixel, alpha, red, green, blue, in
// that order (a 32-bit ARGB value in network byte order), rows top to bottom. Alpha stays
// straight, as in the RGBA image, so the host shows the very pixels the XEmbed tray shows.
// Fails for an image without pixels, with fewer bytes than its size needs, or too large to
// describe with the protocol's signed 32-bit width and height.
Result<std::vector<std::uint8_t>> argb32_network_order(RgbaImageView image);

// A menu text as dbusmenu labels read it: there an underscore marks the access key, so each
// one is doubled to be shown as written.
std::string dbusmenu_label(std::string_view text);

} // namespace shell
