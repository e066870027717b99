/*
 * Checks the embedded asset table. resolve_asset maps a request path to a stored file, falling
 * back to the entry page. content_type_for picks a MIME type from the last extension.
 * decompress_asset serves only bytes that form exactly one complete Brotli stream.
 */
#include "shell/platform/asset_table.h"

#include <gtest/gtest.h>

namespace {

// Each asset's path is also its key; its content is left empty, since lookup never reads the
// bytes.
shell::AssetTable table_of(std::initializer_list<char const*> paths)
{
    shell::AssetTable table;
    for (char const* path : paths)
        table.files.emplace(path, shell::EmbeddedAsset{path, {}});
    return table;
}

struct LookupCase {
    char const* name;
    char const* request;
    char const* served;
};

// The cases set the order: exact file, then path plus ".html", then folder plus "/index.html", and
// otherwise "/index.html". "/about" has both forms and takes "/about.html". A request without a
// leading slash matches nothing directly and gets the entry page.
constexpr LookupCase kLookupCases[] = {
    {"empty_is_entry", "", "/index.html"},
    {"root_is_entry", "/", "/index.html"},
    {"exact_file", "/favicon.svg", "/favicon.svg"},
    {"html_suffix", "/index", "/index.html"},
    {"folder_index", "/docs", "/docs/index.html"},
    {"room_route", "/rooms/42", "/index.html"},
    {"settings_route", "/settings", "/index.html"},
    {"missing_asset", "/assets/missing.js", "/index.html"},
    {"html_before_folder", "/about", "/about.html"},
    {"entry_itself", "/index.html", "/index.html"},
    {"no_leading_slash", "favicon.svg", "/index.html"},
};

class AssetLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(AssetLookupTest, FindsTheServedFile)
{
    auto table = table_of({"/index.html", "/favicon.svg", "/docs/index.html", "/assets/a.js",
                           "/about.html", "/about/index.html"});
    auto const* asset = shell::resolve_asset(table, GetParam().request);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->path, GetParam().served);
}

INSTANTIATE_TEST_SUITE_P(All, AssetLookupTest, testing::ValuesIn(kLookupCases),
                         [](auto const& info) { return std::string(info.param.name); });

struct TypeCase {
    char const* name;
    char const* path;
    char const* type;
};

// Only the final extension counts: "/a.js.map" is not a script, and a path with no extension falls
// back to octet-stream.
constexpr TypeCase kTypeCases[] = {
    {"html", "/index.html", "text/html"},
    {"module_script", "/assets/index-BmrqdMa7.js", "text/javascript"},
    {"stylesheet", "/assets/index-ChU1K4uO.css", "text/css"},
    {"svg", "/favicon.svg", "image/svg+xml"},
    {"unknown", "/assets/blob.bin", "application/octet-stream"},
    {"no_extension", "/LICENSE", "application/octet-stream"},
    {"extension_only_at_end", "/a.js.map", "application/octet-stream"},
};

class ContentTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(ContentTypeTest, FollowsTheExtension)
{
    EXPECT_EQ(shell::content_type_for(GetParam().path), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(All, ContentTypeTest, testing::ValuesIn(kTypeCases),
                         [](auto const& info) { return std::string(info.param.name); });

struct DecodeCase {
    char const* name;
    std::vector<std::uint8_t> data;
};

// Stored bytes that are not a whole Brotli stream must fail the request, never serve garbage.
TEST(AssetDecode, RefusesBytesThatAreNotAWholeStream)
{
    // Random bytes, no bytes at all, a stream cut short and a stream followed by extra bytes must
    // each fail rather than decode partially.
    std::vector<DecodeCase> cases = {
        {"garbage", {0xde, 0xad, 0xbe, 0xef, 0x00, 0x11}},
        {"empty", {}},
        // "hello" compressed, then cut short by one byte.
        {"truncated", {0x0b, 0x02, 0x80, 0x68, 0x65, 0x6c, 0x6c}},
        // "hello" compressed, with trailing bytes after the stream's end.
        {"trailing_bytes", {0x0b, 0x02, 0x80, 0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x03, 0x00}},
    };
    for (auto const& c : cases) {
        shell::EmbeddedAsset asset{"/x.js", c.data};
        EXPECT_FALSE(shell::decompress_asset(asset).ok()) << c.name;
    }
}

TEST(AssetDecode, DecodesAWholeStream)
{
    // The same stream as the truncated case with its last byte intact, and without the trailing
    // bytes of the last bad case.
    std::vector<std::uint8_t> hello = {0x0b, 0x02, 0x80, 0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x03};
    auto decoded = shell::decompress_asset(shell::EmbeddedAsset{"/x.txt", hello});
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value(), "hello");
}

} // namespace
