#pragma once

#include "shell/core/rgba_image.h"

#include <cstdint>
#include <span>

namespace shell {

// A view of straight RGBA pixels that stay where they are (the default window icon's constant
// data); same layout as RgbaImage.
struct RgbaImageView {
    std::span<const std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

inline RgbaImage copy_of(RgbaImageView view)
{
    return RgbaImage{{view.pixels.begin(), view.pixels.end()}, view.width, view.height};
}

inline RgbaImageView view_of(RgbaImage const& image)
{
    return {image.rgba, image.width, image.height};
}

} // namespace shell
