// The icon pipeline: the bundle's ICO as the executable's icon group needs it, and the
// default window icon generated from its first image.

#include "config/default_window_icon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file in binary mode so the image bytes keep their exact values.
std::string read_file(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Reads width bytes at at as a little-endian number: bytes 0x20 0x00 give 32. at() throws if the
// file is too short.
std::uint32_t le(std::string const& bytes, size_t at, size_t width)
{
    std::uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= std::uint32_t(std::uint8_t(bytes.at(at + i))) << (8 * i);
    return value;
}

struct IcoImage {
    unsigned width, height, bits;
    std::string png;
};

std::vector<IcoImage> read_ico()
{
    std::string ico = read_file(std::filesystem::path(KELVO_SOURCE_DIR) / "icons" / "icon.ico");
    EXPECT_EQ(le(ico, 0, 2), 0u);  // reserved
    EXPECT_EQ(le(ico, 2, 2), 1u);  // icon, not cursor
    std::vector<IcoImage> images;
    // The count at byte 4 follows the 6-byte ICO header. Each 16-byte directory entry holds width,
    // height, bit depth at +6, data size at +8 and data offset at +12.
    for (unsigned i = 0; i < le(ico, 4, 2); ++i) {
        size_t entry = 6 + 16 * i;
        // ICO stores 256 as 0 in its one-byte size fields.
        unsigned width = le(ico, entry, 1) ? le(ico, entry, 1) : 256;
        unsigned height = le(ico, entry + 1, 1) ? le(ico, entry + 1, 1) : 256;
        images.push_back({width, height, le(ico, entry + 6, 2),
                          ico.substr(le(ico, entry + 12, 4), le(ico, entry + 8, 4))});
    }
    return images;
}

TEST(WindowIcon, IcoHoldsSixPngImagesInBundleOrder)
{
    auto images = read_ico();
    std::vector<unsigned> sizes;
    for (auto const& image : images) {
        sizes.push_back(image.width);
        EXPECT_EQ(image.width, image.height);
        EXPECT_EQ(image.bits, 32u);
        EXPECT_EQ(image.png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    // The first image must be the 32-pixel one, because the generated window icon is compared
    // against image 0.
    EXPECT_EQ(sizes, (std::vector<unsigned>{32, 16, 24, 48, 64, 256}));
}

TEST(WindowIcon, GeneratedPixelsEqualTheIcosFirstImage)
{
    auto first = read_ico().at(0);
    g_autoptr(GdkPixbufLoader) loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(gdk_pixbuf_loader_write(loader, reinterpret_cast<guchar const*>(first.png.data()),
                                        first.png.size(), nullptr));
    // The loader has to be closed before the decoded image is complete.
    ASSERT_TRUE(gdk_pixbuf_loader_close(loader, nullptr));
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    ASSERT_EQ(gdk_pixbuf_get_width(pixbuf), 32);
    ASSERT_EQ(gdk_pixbuf_get_height(pixbuf), 32);
    ASSERT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));

    auto generated = kelvo::default_window_icon_pixels();
    // 4096 bytes is 32 × 32 pixels × 4 bytes (RGBA), packed with no row padding.
    ASSERT_EQ(generated.size(), 4096u);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar const* decoded = gdk_pixbuf_read_pixels(pixbuf);
    // The generated rows are exactly 128 bytes, but decoded rows may be padded, so decoded bytes
    // are indexed with the row stride.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32 * 4; ++x)
            ASSERT_EQ(generated[size_t(y) * 128 + x], decoded[y * stride + x]) << "row " << y << " byte " << x;
}

} // namespace
