/*
 * Tests how raw pixel rows become packed RGBA images, and tests a table of resources kept per
 * page. image_from_rows takes width × channels bytes from each row, with rows stride bytes apart,
 * and adds alpha 255 for three channels. image_from_rgba and check_image_size require exact byte
 * counts and a pixel cap. ResourceTable hands out ids under a page label with a per-page limit,
 * checks owner and kind on lookup, and drops all of a page's resources together.
 */
#include "shell/core/resource_table.h"
#include "shell/core/rgba_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RgbaConversion, RowsBecomePackedRgba)
{
    struct Case {
        char const* name;
        Bytes rows;
        std::uint32_t width, height;
        std::size_t stride;
        int channels;
        Bytes expected;   // empty: refused
    };
    // padded_rows: a stride of 5 with 3 channels leaves 2 padding bytes after row one, so 8 bytes
    // (5 + 3) are enough. short_last_row needs 4 + 3 = 7 bytes but has 6. stride_below_a_row has a
    // stride of 5, below a row of 2 × 3 = 6 bytes. Zero width is refused.
    Case const cases[] = {
        {"rgb_is_made_opaque", {1, 2, 3, 4, 5, 6}, 2, 1, 6, 3, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"rgba_keeps_alpha", {1, 2, 3, 0, 9, 8, 7, 128}, 1, 2, 4, 4, {1, 2, 3, 0, 9, 8, 7, 128}},
        // Padding at each row's end is dropped; the last row needs none.
        {"padded_rows", {1, 2, 3, 0xee, 0xee, 4, 5, 6}, 1, 2, 5, 3, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"short_last_row", {1, 2, 3, 0xee, 4, 5}, 1, 2, 4, 3, {}},
        {"stride_below_a_row", {1, 2, 3, 4, 5, 6}, 2, 1, 5, 3, {}},
        {"two_channels", {1, 2}, 1, 1, 2, 2, {}},
        {"no_pixels", {}, 0, 1, 0, 4, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = shell::image_from_rows(c.rows, c.width, c.height, c.stride, c.channels);
        if (c.expected.empty()) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image) << image.error();
        EXPECT_EQ(image->pixels, c.expected);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
    }
}

TEST(RgbaConversion, PageBytesMustFitTheSizeExactly)
{
    // The 16 bytes fit only 2 × 2 × 4; 2 × 1 needs 8 and 4 × 2 needs 32, and both are refused.
    // kMaxImagePixels × 1 passes, × 2 is over the cap, and 2^32 × 2^32 overflows 64 bits and must
    // still be refused.
    Bytes const four(16, 7);
    EXPECT_TRUE(shell::image_from_rgba(four, 2, 2));
    EXPECT_FALSE(shell::image_from_rgba(four, 2, 1));
    EXPECT_FALSE(shell::image_from_rgba(four, 4, 2));
    EXPECT_FALSE(shell::image_from_rgba({}, 0, 0));
    EXPECT_FALSE(shell::check_image_size(shell::kMaxImagePixels, 2));
    EXPECT_FALSE(shell::check_image_size(std::uint64_t(1) << 32, std::uint64_t(1) << 32));
    EXPECT_TRUE(shell::check_image_size(shell::kMaxImagePixels, 1));
}

TEST(ResourceTable, EachPageReachesOnlyItsOwnAndLosesThemAllAtOnce)
{
    // The limit of 2 applies to each page: a third "main" resource is refused while "other" still
    // gets its first.
    shell::ResourceTable table(2);
    auto a = table.add("main", shell::ResourceKind::Image, std::make_shared<int>(1));
    auto b = table.add("main", shell::ResourceKind::Tray, std::make_shared<int>(2));
    auto other = table.add("other", shell::ResourceKind::Image, std::make_shared<int>(3));
    ASSERT_TRUE(a && b && other);

    auto over = table.add("main", shell::ResourceKind::Image, std::make_shared<int>(4));
    ASSERT_FALSE(over);
    EXPECT_NE(over.error().find("too many resources"), std::string::npos);

    EXPECT_EQ(*table.find_as<int>(*a, "main", shell::ResourceKind::Image).value(), 1);
    // A lookup from the wrong page gets the same text as an id that does not exist, so a page
    // learns nothing of another page's ids. A lookup with the wrong kind names the kind, and
    // release by a page that is not the owner fails.
    EXPECT_EQ(table.find(*a, "other", shell::ResourceKind::Image).error(),
              shell::no_resource_text(*a));
    EXPECT_EQ(table.find(*b, "main", shell::ResourceKind::Image).error(),
              "resource " + std::to_string(*b) + " is not an image");
    EXPECT_FALSE(table.release(*other, "main"));

    // release_all hands back main's two resources, leaves other's alone and frees main's quota, so
    // the next add succeeds.
    auto released = table.release_all("main");
    EXPECT_EQ(released.size(), 2u);
    EXPECT_EQ(table.count("main"), 0u);
    EXPECT_EQ(table.count("other"), 1u);
    EXPECT_TRUE(table.add("main", shell::ResourceKind::Image, std::make_shared<int>(5)));
}

} // namespace
