/*
 * Identifies an image format by comparing fixed byte prefixes from a table, in table order, and
 * answers the loader name of the first entry whose bytes appear at their offset.
 */
#include "shell/core/image_format.h"

#include <algorithm>
#include <string_view>

namespace shell {

namespace {

// One signature: the bytes expected at a given offset and the loader name answered when they are
// found there.
struct Signature {
    std::size_t offset;
    std::string_view bytes;
    std::string_view format;
};

using namespace std::string_view_literals;

// RIFF files name their kind at offset 8; PNM's second byte is the variant's digit.
constexpr Signature kSignatures[] = {
    {0, "\x89PNG\r\n\x1a\n"sv, "png"},
    {0, "\xff\xd8\xff"sv, "jpeg"},
    {0, "GIF87a"sv, "gif"},
    {0, "GIF89a"sv, "gif"},
    {0, "BM"sv, "bmp"},
    {0, "\0\0\1\0"sv, "ico"},
    {0, "\0\0\2\0"sv, "ico"},
    {0, "II*\0"sv, "tiff"},
    {0, "MM\0*"sv, "tiff"},
    {8, "WEBP"sv, "webp"},
    {0, "P1"sv, "pnm"}, {0, "P2"sv, "pnm"}, {0, "P3"sv, "pnm"},
    {0, "P4"sv, "pnm"}, {0, "P5"sv, "pnm"}, {0, "P6"sv, "pnm"},
};

// A buffer too short to hold offset plus the expected bytes never matches, so empty or truncated
// input yields no format rather than a read past its end.
bool has_at(std::span<std::uint8_t const> bytes, std::size_t offset, std::string_view expected)
{
    if (bytes.size() < offset + expected.size())
        return false;
    return std::equal(expected.begin(), expected.end(), bytes.begin() + std::ptrdiff_t(offset),
                      [](char want, std::uint8_t got) { return std::uint8_t(want) == got; });
}

} // namespace

std::optional<std::string_view> image_format_of(std::span<std::uint8_t const> bytes)
{
    for (auto const& signature : kSignatures) {
        // The only entry at offset 8 needs the container header too; it is skipped unless the file
        // also starts with "RIFF".
        if (signature.offset == 8 && !has_at(bytes, 0, "RIFF"))
            continue;
        if (has_at(bytes, signature.offset, signature.bytes))
            return signature.format;
    }
    // No signature fitted, so the bytes are not a format the shell decodes.
    return std::nullopt;
}

} // namespace shell
