#pragma once

#include "shell/core/rgba_image.h"

#include <cstdint>

namespace kelvo {

// Where the red "unread" disc sits on an icon of the given size: it touches the right and the
// bottom edge.
struct UnreadDisc {
    std::int32_t radius = 0;
    std::int32_t centre_x = 0;
    std::int32_t centre_y = 0;
};

// The radius is computed in single precision on purpose, so the badge has the same size
// wherever the icon is drawn; exposed so that choice can be checked.
std::int32_t unread_disc_radius(std::uint32_t width, std::uint32_t height);
UnreadDisc unread_disc(std::uint32_t width, std::uint32_t height);

// A copy of the image with the disc painted opaque red (220, 38, 38, 255), boundary included.
// An image with a zero (or, read as signed 32-bit, negative) side comes back unchanged.
shell::RgbaImage make_unread_icon(shell::RgbaImage const& image);

} // namespace kelvo
