#pragma once

#include <cstdint>
#include <vector>

namespace shell {

// A pixel buffer as icons travel through the shell: 4 bytes a pixel (red, green, blue, alpha),
// rows from top to bottom, the pixel at (x, y) starting at byte (y * width + x) * 4.
struct RgbaImage {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(RgbaImage const&) const = default;
};

} // namespace shell
