#pragma once

#include "shell/core/result.h"
#include "shell/core/rgba_image.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace shell {

// The largest image the shell holds for a page, in pixels (64 MiB of RGBA).
inline constexpr std::uint64_t kMaxImagePixels = 16u * 1024 * 1024;

// Refuses a size with no pixels or more than kMaxImagePixels.
Result<void> check_image_size(std::uint64_t width, std::uint64_t height);

// Packed straight RGBA from the page: exactly width * height * 4 bytes.
Result<RgbaImage> image_from_rgba(std::span<std::uint8_t const> bytes, std::uint64_t width,
                                  std::uint64_t height);

// Rows as a decoder leaves them: 3 (RGB) or 4 (RGBA) bytes a pixel, `stride` bytes from one
// row's start to the next (at least width * channels; the last row may be short of it).
// Becomes packed RGBA, opaque where the source has no alpha.
Result<RgbaImage> image_from_rows(std::span<std::uint8_t const> rows, std::uint32_t width,
                                  std::uint32_t height, std::size_t stride, int channels);

} // namespace shell
