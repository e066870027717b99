/*
 * Builds small image files byte by byte and checks four things. It checks which formats the shell
 * recognises, and that a decode is refused from the declared size before any pixel memory is
 * taken. It checks that a caller's admission sees the declared size and may refuse it, and that
 * byte reservations are counted against a fixed budget. The PNG and GIF builders write little more
 * than the headers that declare width and height, so each decode can be judged from the size
 * alone. The peak resident memory, read from the process status file, shows how far memory grew
 * while the refusals ran.
 */
#include "shell/core/byte_budget.h"
#include "shell/core/image_format.h"
#include "shell/core/rgba_conversion.h"
#include "shell/image_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies each char of the view as one byte; callers that need a NUL inside the bytes pass an
// explicit length, since a bare literal would end at it.
Bytes bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Most significant byte first, shifting by 24, 16, 8 and 0: 0x01020304 becomes 01 02 03 04, the
// order PNG uses for lengths and sizes.
void put_be32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// Low byte first, as GIF stores its sizes: 65535 becomes ff ff and 8192 becomes 00 20.
void put_le16(Bytes& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

// Bitwise CRC-32 over the reflected polynomial, starting from all ones and inverted at the end. 0u
// - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is mixed
// in only for a set bit, without a branch.
std::uint32_t crc32_of(Bytes const& data)
{
    std::uint32_t crc = 0xffffffffu;
    for (auto byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG that declares width x height; its pixel data is never reached.
Bytes png(std::uint32_t width, std::uint32_t height)
{
    Bytes out = bytes_of("\x89PNG\r\n\x1a\n");
    // The length counts the data alone, while the CRC covers the kind and the data but not the
    // length, as PNG chunks require.
    auto chunk = [&](char const* kind, Bytes const& data) {
        put_be32(out, std::uint32_t(data.size()));
        Bytes body = bytes_of(kind);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        put_be32(out, crc32_of(body));
    };
    // Width and height come first, big-endian: png(60000, 60000) declares 3.6 billion pixels in a
    // file of 59 bytes (8 signature, 25 IHDR, 14 IDAT, 12 IEND).
    Bytes header;
    put_be32(header, width);
    put_be32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x01});
    chunk("IEND", {});
    return out;
}

Bytes gif(std::uint16_t width, std::uint16_t height)
{
    // The screen size and then a single image of the same size at offset 0,0; both are 16-bit, so
    // 65535 is the largest side a GIF can declare.
    Bytes out = bytes_of("GIF89a");
    put_le16(out, width);
    put_le16(out, height);
    out.insert(out.end(), {0, 0, 0, ','});
    put_le16(out, 0);
    put_le16(out, 0);
    put_le16(out, width);
    put_le16(out, height);
    out.insert(out.end(), {0, 2, 2, 0x44, 1, 0, ';'});
    return out;
}

std::uint64_t peak_rss_kib()
{
    // VmHWM is the peak resident set size in kB; substr(6) drops the label, and stoull skips the
    // spaces and stops before the unit. When the file or the line is missing, 0 is returned.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6));
    return 0;
}

// The decoder only ever sees formats whose decoders announce the size before they make a
// buffer for it.
TEST(ImageFormat, OnlyFormatsThatAnnounceTheirSizeFirstAreDecoded)
{
    struct Case {
        char const* name;
        Bytes bytes;
        char const* format;   // null: not decoded
    };
    // The cursor bytes differ from the icon bytes in one place and still come out as ico, and the
    // two TIFF cases differ only in byte order. The two RIFF files differ in their form type: WEBP
    // is decoded, ACON is not. A four-byte start of the PNG signature and an empty input must both
    // give no format.
    Case const cases[] = {
        {"png", png(1, 1), "png"},
        {"jpeg", {0xff, 0xd8, 0xff, 0xe0}, "jpeg"},
        {"gif", gif(1, 1), "gif"},
        {"bmp", bytes_of("BM...."), "bmp"},
        {"ico", {0, 0, 1, 0, 1, 0}, "ico"},
        {"cursor", {0, 0, 2, 0, 1, 0}, "ico"},
        {"tiff_little_end", bytes_of(std::string_view("II*\0\x08\0\0\0", 8)), "tiff"},
        {"tiff_big_end", bytes_of(std::string_view("MM\0*\0\0\0\x08", 8)), "tiff"},
        {"webp", bytes_of(std::string_view("RIFF\x10\0\0\0WEBPVP8 ", 16)), "webp"},
        {"pnm", bytes_of("P6\n1 1\n255\n"), "pnm"},
        {"animated_cursor", bytes_of(std::string_view("RIFF\x10\0\0\0ACONanih", 16)), nullptr},
        {"xpm", bytes_of("/* XPM */\nstatic char *x[] = {"), nullptr},
        {"svg", bytes_of("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), nullptr},
        {"tga", {0, 0, 10, 0, 0, 0, 0, 0}, nullptr},
        {"short_png_signature", bytes_of("\x89PNG"), nullptr},
        {"empty", {}, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto format = shell::image_format_of(c.bytes);
        if (c.format)
            EXPECT_EQ(format, std::optional<std::string_view>(c.format));
        else
            EXPECT_FALSE(format);
    }
}

// A few hundred bytes may declare billions of pixels: the decode is refused before the
// memory for them is taken, whatever the file claims.
TEST(ImageDecode, ADeclaredSizeIsRefusedBeforeAnyPixelBufferExists)
{
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    auto const before = peak_rss_kib();
    struct Case {
        char const* name;
        Bytes bytes;
    };
    // 60000 squared is 3.6 billion pixels, about 14.4 GB at four bytes a pixel. Even the smallest
    // case passes the limit: 8192 squared is 67108864 against 16777216, which is 4096 squared.
    Case const cases[] = {
        {"png_60000_square", png(60000, 60000)},
        {"png_12000_square", png(12000, 12000)},
        {"gif_65535_square", gif(65535, 65535)},
        {"gif_8192_square", gif(8192, 8192)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = shell::decode_image_file(c.bytes);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), "the image is larger than 16777216 pixels");
    }
    // 32 * 1024 KiB is 32 MiB, far below what any of these images would need: 8192 squared at four
    // bytes a pixel is already 256 MiB.
    EXPECT_LT(peak_rss_kib() - before, 32u * 1024) << "KiB more at the peak";
}

TEST(ImageDecode, TheAdmissionSeesTheDeclaredSizeAndMayRefuseIt)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
    // Records each size it is asked about and refuses, so the test sees both the arguments and
    // that its own Failure text comes back unchanged.
    auto refuse = [&](std::uint32_t width, std::uint32_t height) -> shell::Result<void> {
        asked.emplace_back(width, height);
        return shell::Failure{"no room"};
    };
    // 4096 * 4096 is exactly 16777216, which is not larger than the fixed limit, so the decode
    // gets as far as the admission; the admission is asked once, with the declared size.
    auto decoded = shell::decode_image_file(png(4096, 4096), refuse);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), "no room");
    EXPECT_EQ(asked, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{4096, 4096}}));

    // Declares 60000 squared but is refused for its format, not its size; the message lists the
    // formats that are accepted.
    auto xpm = bytes_of("/* XPM */\nstatic char *x[] = {\n\"60000 60000 1 1\",\n\"a c #ff0000\",\n};\n");
    auto refused = shell::decode_image_file(xpm);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("not a PNG, JPEG"), std::string::npos) << refused.error();
}

TEST(ByteBudget, ClaimsCountUntilTheyGoAndNeverPassTheLimit)
{
    shell::ByteBudget budget(100, "image bytes held for this page");
    auto a = budget.reserve(60);
    ASSERT_TRUE(a);
    // 60 held plus 41 is 101, one past the limit, and the error reports the limit, the request and
    // the amount held; the request of 40 below fills the budget to exactly 100.
    auto over = budget.reserve(41);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "too many image bytes held for this page (at most 100 bytes; 41 more "
                            "asked for, 60 held); release some first");
    auto b = budget.reserve(40);
    ASSERT_TRUE(b);
    EXPECT_EQ(budget.held(), 100u);
    // Shrinking gives back the difference at once: 100 - (60 - 10) = 50.
    a->shrink_to(10);
    EXPECT_EQ(budget.held(), 50u);
    {
        shell::ByteReservation moved = std::move(*b);
        EXPECT_EQ(budget.held(), 50u) << "a move claims nothing more";
    }
    // The 40 bytes went with the move and are released when moved ends, leaving only a's 10.
    EXPECT_EQ(budget.held(), 10u);
    // The largest request must be refused rather than wrap: with 10 held, 10 + (2^64 - 1) would
    // overflow to 9.
    EXPECT_FALSE(budget.reserve(std::uint64_t(-1)));
}

} // namespace
