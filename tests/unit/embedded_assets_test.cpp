// The asset table of the real build against the page's build output it was made from.

#include "lib/embedded_assets.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads a file's whole contents as raw bytes.
std::string read_file(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Forms a hash source: the SHA-256 of the bytes in standard padded base64, inside 'sha256- and a
// closing quote. The 32 digest bytes give 44 base64 characters, so with the 8 characters before
// and the quote after, each source is 53 long.
std::string sha256_source(std::string const& bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size());
    // The encoded length includes room for the terminating NUL.
    char b64[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(b64) + "'";
}

// Every regular file under the build output directory, as a path with a leading slash and forward
// slashes, sorted.
std::vector<std::string> dist_paths()
{
    std::vector<std::string> paths;
    for (auto const& entry : fs::recursive_directory_iterator(KELVO_WEB_DIST_DIR))
        if (entry.is_regular_file())
            paths.push_back("/" + fs::relative(entry.path(), KELVO_WEB_DIST_DIR).generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(EmbeddedAssets, HoldExactlyThePagesFilesAndServeTheirBytes)
{
    auto table = kelvo::embedded_asset_table();
    std::vector<std::string> stored;
    for (auto const& [path, asset] : table.files) {
        stored.push_back(path);
        EXPECT_EQ(asset.path, path);
        auto served = shell::decompress_asset(asset);
        ASSERT_TRUE(served.ok()) << served.error();
        EXPECT_EQ(served.value(), read_file(fs::path(KELVO_WEB_DIST_DIR) / path.substr(1))) << path;
    }
    // The table yields its paths in sorted order, and neither side may hold a file the other
    // lacks.
    EXPECT_EQ(stored, dist_paths());
    EXPECT_TRUE(table.files.contains("/index.html"));
}

TEST(EmbeddedAssets, CarryOneHashPerScriptInPathOrder)
{
    // libsodium must be initialised before sha256_source hashes anything.
    ASSERT_GE(sodium_init(), 0);
    auto table = kelvo::embedded_asset_table();
    std::vector<std::string> expected;
    for (auto const& path : dist_paths())  // sorted, as the table is
        if (path.ends_with(".js"))
            expected.push_back(sha256_source(read_file(fs::path(KELVO_WEB_DIST_DIR) / path.substr(1))));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(table.script_hashes, expected);
    for (auto const& hash : table.script_hashes)
        EXPECT_EQ(hash.size(), 53u) << hash;
    EXPECT_TRUE(table.page_script_hashes.empty());
}

TEST(EmbeddedAssets, PageEntryLoadsTheBundleAsAModuleFromAssets)
{
    auto table = kelvo::embedded_asset_table();
    auto entry = shell::decompress_asset(table.files.at("/index.html"));
    ASSERT_TRUE(entry.ok());
    auto at = entry.value().find("<script type=\"module\"");
    ASSERT_NE(at, std::string::npos);
    // src + 5 skips the five characters src=" so the cut starts at the slash of /assets/ and ends
    // before the closing quote.
    auto src = entry.value().find("src=\"/assets/", at);
    ASSERT_NE(src, std::string::npos);
    auto end = entry.value().find('"', src + 5);
    std::string bundle = entry.value().substr(src + 5, end - src - 5);
    EXPECT_TRUE(table.files.contains(bundle)) << bundle;
    EXPECT_EQ(shell::content_type_for(bundle), "text/javascript");
}

} // namespace
