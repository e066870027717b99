#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One built file of the page, stored Brotli-compressed inside the executable.
struct EmbeddedAsset {
    std::string path;                        // from the origin's root, starts with "/"
    std::span<const std::uint8_t> data;      // compressed bytes, in the program's constant data
};

struct AssetTable {
    std::map<std::string, EmbeddedAsset, std::less<>> files;
    std::vector<std::string> script_hashes;  // "'sha256-…'" per ".js" file, in path order
    std::map<std::string, std::vector<std::string>, std::less<>> page_script_hashes;
};

// Which stored file answers a request path: exact, then + ".html", then + "/index.html",
// then the page entry, so that every route of the page loads the page.
EmbeddedAsset const* resolve_asset(AssetTable const& table, std::string_view request_path);

// Content type by the served file's extension.
std::string_view content_type_for(std::string_view path);

// The served bytes. Decoded on every request: nothing is cached.
Result<std::string> decompress_asset(EmbeddedAsset const& asset);

} // namespace shell
