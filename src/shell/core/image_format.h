#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace shell {

// The image file formats the shell decodes for a page, told by their first bytes: PNG, JPEG,
// GIF, BMP, ICO/CUR, TIFF, PNM and WebP. Their decoders read the image's size from its
// header and announce it before they make any pixel buffer, so a file that declares a huge
// image is refused before it costs memory. Formats whose decoders make the buffer first (XPM,
// XBM, TGA, …) and vector images (whose drawing cost has no bound in their size) are not
// among them. Answers the name of the decoder (gdk-pixbuf's loader name), or nothing.
std::optional<std::string_view> image_format_of(std::span<std::uint8_t const> bytes);

} // namespace shell
