#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace shell {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom, packed without gaps.
struct RgbaImageView {
    std::span<const std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// An owned copy, for images the program changes (the tray's unread picture, for instance).
struct RgbaImage {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    static RgbaImage copy_of(RgbaImageView view)
    {
        return {{view.pixels.begin(), view.pixels.end()}, view.width, view.height};
    }
    RgbaImageView view() const { return {pixels, width, height}; }
};

} // namespace shell
