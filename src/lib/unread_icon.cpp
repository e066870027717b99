#include "lib/unread_icon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {

namespace {

constexpr float kRadiusFactor = 0.3f;
constexpr std::uint8_t kDiscColour[4] = {220, 38, 38, 255};

// Truncation toward zero that saturates instead of overflowing.
std::int32_t saturating_i32(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t unread_disc_radius(std::uint32_t width, std::uint32_t height)
{
    auto const w = static_cast<std::int32_t>(width);
    auto const h = static_cast<std::int32_t>(height);
    if (w <= 0 || h <= 0)
        return 0;
    float const scaled = static_cast<float>(std::min(w, h)) * kRadiusFactor;
    return saturating_i32(scaled);
}

UnreadDisc unread_disc(std::uint32_t width, std::uint32_t height)
{
    std::int32_t const r = unread_disc_radius(width, height);
    auto const w = static_cast<std::int64_t>(static_cast<std::int32_t>(width));
    auto const h = static_cast<std::int64_t>(static_cast<std::int32_t>(height));
    return {r, static_cast<std::int32_t>(w - 1 - r), static_cast<std::int32_t>(h - 1 - r)};
}

shell::RgbaImage make_unread_icon(shell::RgbaImage const& image)
{
    shell::RgbaImage copy = image;
    auto const w = static_cast<std::int32_t>(image.width);
    auto const h = static_cast<std::int32_t>(image.height);
    if (w <= 0 || h <= 0)
        return copy;

    UnreadDisc const disc = unread_disc(image.width, image.height);
    std::int64_t const r = disc.radius;
    std::int64_t const cx = disc.centre_x;
    std::int64_t const cy = disc.centre_y;
    std::int64_t const r_squared = r * r;

    // Only the disc's bounding box can hold painted pixels.
    std::int64_t const x_first = std::max<std::int64_t>(0, cx - r);
    std::int64_t const x_last = std::min<std::int64_t>(w - 1, cx + r);
    std::int64_t const y_first = std::max<std::int64_t>(0, cy - r);
    std::int64_t const y_last = std::min<std::int64_t>(h - 1, cy + r);
    auto const size = static_cast<std::uint64_t>(copy.pixels.size());

    for (std::int64_t y = y_first; y <= y_last; ++y) {
        std::int64_t const dy = y - cy;
        for (std::int64_t x = x_first; x <= x_last; ++x) {
            std::int64_t const dx = x - cx;
            if (dx * dx + dy * dy > r_squared)
                continue;
            auto const start = (static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(w)
                                + static_cast<std::uint64_t>(x)) * 4;
            if (start + 4 > size)
                continue;
            std::copy(std::begin(kDiscColour), std::end(kDiscColour), copy.pixels.begin() + start);
        }
    }
    return copy;
}

} // namespace kelvo
