/*
 * Checks image dimensions and turns pixels from the page or from a decoder into packed four-byte
 * RGBA images. Both builders call check_image_size first. It bounds each side and their product by
 * kMaxImagePixels, so the byte counts computed afterwards stay well inside 64-bit and size_t
 * arithmetic.
 */
#include "shell/core/rgba_conversion.h"

#include <string>

namespace shell {

Result<void> check_image_size(std::uint64_t width, std::uint64_t height)
{
    if (width == 0 || height == 0)
        return Failure{"the image has no pixels"};
    // Each side is checked on its own before the product, so width * height cannot overflow: with
    // both sides at most 16 Mi, the product is at most 2^48.
    if (width > kMaxImagePixels || height > kMaxImagePixels || width * height > kMaxImagePixels)
        return Failure{"the image is larger than " + std::to_string(kMaxImagePixels)
                       + " pixels"};
    return {};
}

Result<RgbaImage> image_from_rgba(std::span<std::uint8_t const> bytes, std::uint64_t width,
                                  std::uint64_t height)
{
    if (auto ok = check_image_size(width, height); !ok)
        return ok.failure();
    // At most kMaxImagePixels * 4 once the size check passes. For example, 2 x 3 needs 24 bytes,
    // and 23 or 25 both fail.
    auto const needed = width * height * 4;
    if (bytes.size() != needed)
        return Failure{"a " + std::to_string(width) + " x " + std::to_string(height)
                       + " image needs " + std::to_string(needed) + " bytes of RGBA, not "
                       + std::to_string(bytes.size())};
    // The casts keep the values, since each side is at most kMaxImagePixels.
    return RgbaImage{{bytes.begin(), bytes.end()}, std::uint32_t(width), std::uint32_t(height)};
}

Result<RgbaImage> image_from_rows(std::span<std::uint8_t const> rows, std::uint32_t width,
                                  std::uint32_t height, std::size_t stride, int channels)
{
    if (auto ok = check_image_size(width, height); !ok)
        return ok.failure();
    if (channels != 3 && channels != 4)
        return Failure{"the decoded image has " + std::to_string(channels)
                       + " channels; 3 or 4 are understood"};
    std::size_t const row_bytes = std::size_t(width) * std::size_t(channels);
    // Only the last row needs just row_bytes rather than a full stride. For width 10, 3 channels,
    // stride 32 and height 4, that is 32 * 3 + 30 = 126 bytes. height is at least 1 here, so
    // height - 1 cannot wrap.
    if (stride < row_bytes || rows.size() < stride * (height - 1) + row_bytes)
        return Failure{"the decoded image holds fewer bytes than its size needs"};
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * height * 4);
    auto* out = image.pixels.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        auto const* in = rows.data() + std::size_t(y) * stride;
        for (std::uint32_t x = 0; x < width; ++x, in += channels, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            // A three-channel source gets alpha 0xff, fully opaque.
            out[3] = channels == 4 ? in[3] : 0xff;
        }
    }
    return image;
}

} // namespace shell
