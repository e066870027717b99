#pragma once

#include <cstdint>
#include <span>

namespace kelvo {

inline constexpr std::uint32_t kDefaultWindowIconSize = 32;

// The pixels of the first image of icons/icon.ico, RGBA, generated at build time.
std::span<const std::uint8_t> default_window_icon_pixels();

} // namespace kelvo
