#pragma once

#include "shell/core/result.h"
#include "shell/core/rgba_image.h"

#include <cstdint>
#include <functional>
#include <span>

namespace shell {

// Asked with the size an image file declares, before any of its pixels are decoded or any
// buffer for them is made; a failure stops the decoding with that failure.
using DecodeAdmission = std::function<Result<void>(std::uint32_t width, std::uint32_t height)>;

// Decodes the bytes of an image file (the formats of core/image_format.h) into straight RGBA.
// An image larger than kMaxImagePixels, or one `admit` refuses, is refused before its pixels
// are decoded. Safe on any thread.
Result<RgbaImage> decode_image_file(std::span<std::uint8_t const> bytes,
                                    DecodeAdmission const& admit = {});

} // namespace shell
