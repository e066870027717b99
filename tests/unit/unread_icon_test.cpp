#include "lib/unread_icon.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint8_t kBase[4] = {10, 20, 30, 40};
constexpr std::uint8_t kRed[4] = {220, 38, 38, 255};

shell::RgbaImage plain_image(std::uint32_t width, std::uint32_t height)
{
    shell::RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = kBase[i % 4];
    return image;
}

bool is_red(shell::RgbaImage const& image, std::size_t pixel)
{
    return std::equal(std::begin(kRed), std::end(kRed), image.pixels.begin() + pixel * 4);
}

bool is_base(shell::RgbaImage const& image, std::size_t pixel)
{
    return std::equal(std::begin(kBase), std::end(kBase), image.pixels.begin() + pixel * 4);
}

struct DiscCase {
    char const* name;
    std::uint32_t width;
    std::uint32_t height;
    std::int32_t radius;
    std::int32_t centre_x;
    std::int32_t centre_y;
    std::size_t painted;
};

constexpr DiscCase kDiscCases[] = {
    {"default_icon_32x32", 32, 32, 9, 22, 22, 253},
    {"tall_10x20", 10, 20, 3, 6, 16, 29},
    {"wide_20x10", 20, 10, 3, 16, 6, 29},
    {"single_pixel", 1, 1, 0, 0, 0, 1},
    {"two_pixels_square", 2, 2, 0, 1, 1, 1},
    {"four_by_four", 4, 4, 1, 2, 2, 5},
};

class UnreadDiscTest : public testing::TestWithParam<DiscCase> {};

TEST_P(UnreadDiscTest, PaintsTheDiscInTheBottomRightCorner)
{
    auto const& c = GetParam();
    auto const disc = kelvo::unread_disc(c.width, c.height);
    EXPECT_EQ(disc.radius, c.radius);
    EXPECT_EQ(disc.centre_x, c.centre_x);
    EXPECT_EQ(disc.centre_y, c.centre_y);

    auto const image = plain_image(c.width, c.height);
    auto const unread = kelvo::make_unread_icon(image);
    ASSERT_EQ(unread.pixels.size(), image.pixels.size());
    EXPECT_EQ(unread.width, c.width);
    EXPECT_EQ(unread.height, c.height);

    std::size_t painted = 0;
    for (std::uint32_t y = 0; y < c.height; ++y) {
        for (std::uint32_t x = 0; x < c.width; ++x) {
            std::size_t const pixel = std::size_t(y) * c.width + x;
            std::int64_t const dx = std::int64_t(x) - c.centre_x;
            std::int64_t const dy = std::int64_t(y) - c.centre_y;
            bool const inside = dx * dx + dy * dy <= std::int64_t(c.radius) * c.radius;
            EXPECT_EQ(is_red(unread, pixel), inside) << "pixel " << x << "," << y;
            if (!inside) {
                EXPECT_TRUE(is_base(unread, pixel)) << "pixel " << x << "," << y;
            }
            painted += inside;
        }
    }
    EXPECT_EQ(painted, c.painted);
}

INSTANTIATE_TEST_SUITE_P(All, UnreadDiscTest, testing::ValuesIn(kDiscCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(UnreadIcon, DefaultIconDiscCoversColumnsAndRowsThirteenToThirtyOne)
{
    auto const unread = kelvo::make_unread_icon(plain_image(32, 32));
    // The boundary belongs to the disc: the four points at distance exactly 9 are painted.
    for (auto [x, y] : {std::pair{13, 22}, {31, 22}, {22, 13}, {22, 31}})
        EXPECT_TRUE(is_red(unread, std::size_t(y) * 32 + x)) << x << "," << y;
    for (auto [x, y] : {std::pair{12, 22}, {22, 12}, {13, 13}})
        EXPECT_TRUE(is_base(unread, std::size_t(y) * 32 + x)) << x << "," << y;
}

struct UnchangedCase {
    char const* name;
    std::uint32_t width;
    std::uint32_t height;
    std::size_t bytes;
};

constexpr UnchangedCase kUnchangedCases[] = {
    {"zero_width", 0, 32, 0},
    {"zero_height", 32, 0, 0},
    {"zero_both", 0, 0, 0},
    {"zero_width_with_bytes", 0, 4, 64},
    // Read as signed 32-bit these sides are negative.
    {"width_above_signed_range", 0x80000000u, 2, 16},
    {"height_above_signed_range", 2, 0xFFFFFFFFu, 16},
};

class UnreadIconUnchangedTest : public testing::TestWithParam<UnchangedCase> {};

TEST_P(UnreadIconUnchangedTest, ReturnsAnEqualCopy)
{
    auto const& c = GetParam();
    shell::RgbaImage image;
    image.width = c.width;
    image.height = c.height;
    image.pixels.assign(c.bytes, 7);
    auto const unread = kelvo::make_unread_icon(image);
    EXPECT_EQ(unread.pixels, image.pixels);
    EXPECT_EQ(unread.width, image.width);
    EXPECT_EQ(unread.height, image.height);
    EXPECT_EQ(kelvo::unread_disc_radius(c.width, c.height), 0);
}

INSTANTIATE_TEST_SUITE_P(All, UnreadIconUnchangedTest, testing::ValuesIn(kUnchangedCases),
                         [](auto const& info) { return std::string(info.param.name); });

struct RadiusCase {
    char const* name;
    std::uint32_t width;
    std::uint32_t height;
    std::int32_t radius;
};

// 3495263 × 0.3 is 1048578.9; in single precision the product rounds up to 1048579, which a
// double computation would truncate to 1048578.
constexpr RadiusCase kRadiusCases[] = {
    {"nine_point_six_truncates", 32, 32, 9},
    {"smaller_side_counts", 1000, 32, 9},
    {"exact_multiple", 10, 10, 3},
    {"below_one", 3, 3, 0},
    {"single_precision_rounds_up", 3495263, 3495263, 1048579},
    {"just_below_that", 3495262, 3495262, 1048578},
    {"largest_signed_side", 0x7FFFFFFFu, 0x7FFFFFFFu, 644245120},
};

class UnreadRadiusTest : public testing::TestWithParam<RadiusCase> {};

TEST_P(UnreadRadiusTest, ComputesInSinglePrecision)
{
    EXPECT_EQ(kelvo::unread_disc_radius(GetParam().width, GetParam().height), GetParam().radius);
}

INSTANTIATE_TEST_SUITE_P(All, UnreadRadiusTest, testing::ValuesIn(kRadiusCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(UnreadIcon, ShortBufferIsPaintedOnlyWhereItHoldsWholePixels)
{
    // The image claims 32 × 32 but its buffer ends two bytes into the last row's pixel 22.
    auto image = plain_image(32, 32);
    std::size_t const cut = (31 * 32 + 22) * 4 + 2;
    image.pixels.resize(cut);
    auto const unread = kelvo::make_unread_icon(image);
    ASSERT_EQ(unread.pixels.size(), cut);
    EXPECT_TRUE(is_red(unread, 30 * 32 + 22));
    EXPECT_EQ(unread.pixels[cut - 2], kBase[0]);
    EXPECT_EQ(unread.pixels[cut - 1], kBase[1]);
}

TEST(UnreadIcon, EmptyBufferWithSidesStaysEmpty)
{
    shell::RgbaImage image;
    image.width = 32;
    image.height = 32;
    EXPECT_TRUE(kelvo::make_unread_icon(image).pixels.empty());
}

} // namespace
