#include "shell/core/tray_pixmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TrayPixmap, ReordersEachPixelToAlphaRedGreenBlue)
{
    // Two by one: a half-transparent orange, then an opaque blue.
    Bytes const rgba{250, 120, 10, 128, 0, 0, 255, 255};
    auto argb = shell::argb32_network_order({rgba, 2, 1});
    ASSERT_TRUE(argb) << argb.error();
    EXPECT_EQ(*argb, (Bytes{128, 250, 120, 10, 255, 0, 0, 255}));
}

TEST(TrayPixmap, KeepsRowsInOrderAndDropsBytesPastTheImage)
{
    // One by two, with a stray byte at the end of the buffer.
    Bytes const rgba{1, 2, 3, 4, 5, 6, 7, 8, 99};
    auto argb = shell::argb32_network_order({rgba, 1, 2});
    ASSERT_TRUE(argb) << argb.error();
    EXPECT_EQ(*argb, (Bytes{4, 1, 2, 3, 8, 5, 6, 7}));
}

TEST(TrayPixmap, RefusesImagesItCannotDescribe)
{
    constexpr auto kLargest = std::uint32_t(std::numeric_limits<std::int32_t>::max());
    struct Case {
        char const* what;
        std::uint32_t width, height;
        std::size_t bytes;
    } const cases[] = {
        {"zero width", 0, 1, 4},
        {"zero height", 1, 0, 4},
        {"fewer bytes than pixels", 2, 1, 7},
        {"stride past 32 bits", kLargest / 4 + 1, 1, 4},
        {"height past 32 bits", 1, kLargest + 1u, 4},
    };
    for (auto const& c : cases) {
        Bytes const pixels(c.bytes, 0);
        EXPECT_FALSE(shell::argb32_network_order({pixels, c.width, c.height})) << c.what;
    }
}

TEST(DbusmenuLabel, ShowsUnderscoresAsWritten)
{
    EXPECT_EQ(shell::dbusmenu_label("종료"), "종료");
    EXPECT_EQ(shell::dbusmenu_label("a_b__"), "a__b____");
    EXPECT_EQ(shell::dbusmenu_label(""), "");
}

} // namespace
