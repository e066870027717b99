/*
 * Reorders RGBA pixels into the ARGB bytes a status notifier host reads and escapes underscores in
 * menu labels; neither function keeps any state.
 */
#include "shell/core/tray_pixmap.h"

#include <limits>

namespace shell {

Result<std::vector<std::uint8_t>> argb32_network_order(RgbaImageView image)
{
    // kMax is the largest signed 32-bit value; keeping the width at most kMax / 4 keeps a row of
    // 4-byte pixels within it.
    constexpr auto kMax = std::uint32_t(std::numeric_limits<std::int32_t>::max());
    if (image.width == 0 || image.height == 0)
        return Failure{"the tray image has no pixels"};
    // The row in bytes must fit a signed 32-bit stride too: the XEmbed tray's pixbuf needs it.
    if (image.width > kMax / 4 || image.height > kMax)
        return Failure{"the tray image is too large"};
    auto const count = std::size_t(image.width) * image.height;
    // The byte count is divided rather than the pixel count multiplied, so this check cannot
    // overflow; extra bytes after the image are ignored.
    if (image.pixels.size() / 4 < count)
        return Failure{"the tray image holds fewer bytes than its size needs"};
    std::vector<std::uint8_t> out(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        auto const* rgba = &image.pixels[i * 4];
        auto* argb = &out[i * 4];
        // Example: the RGBA bytes 10, 20, 30, 255 become 255, 10, 20, 30.
        argb[0] = rgba[3];
        argb[1] = rgba[0];
        argb[2] = rgba[1];
        argb[3] = rgba[2];
    }
    return out;
}

std::string dbusmenu_label(std::string_view text)
{
    std::string label;
    label.reserve(text.size());
    for (char c : text) {
        label += c;
        if (c == '_')
            label += '_';
    }
    return label;
}

} // namespace shell
