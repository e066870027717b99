#pragma once

#include "shell/core/result.h"
#include "shell/rgba_image.h"

#include <cstdint>
#include <span>

namespace shell {

// Decodes the bytes of an image file (PNG, JPEG, ICO … whatever the platform's image loaders
// read) into straight RGBA. An image larger than kMaxImagePixels is refused before its pixels
// are decoded. Safe on any thread.
Result<RgbaImage> decode_image_file(std::span<std::uint8_t const> bytes);

} // namespace shell
