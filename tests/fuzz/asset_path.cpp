// The page scheme's path lookup: any request path is answered with a stored file, and only with
// the one it names, its ".html" or "/index.html" form, or the page entry.

#include "shell/platform/asset_table.h"

#include <brotli/encode.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Brotli-compresses the text with default settings. BrotliEncoderCompress rewrites size to the
// count it wrote, and resize trims the buffer to that.
std::vector<std::uint8_t> compressed(std::string const& text)
{
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    std::size_t size = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                          text.size(), reinterpret_cast<std::uint8_t const*>(text.data()), &size,
                          out.data());
    out.resize(size);
    return out;
}

struct Page {
    std::vector<std::vector<std::uint8_t>> bytes;
    shell::AssetTable table;

    Page()
    {
        for (char const* path : {"/index.html", "/assets/index-3f2a.js", "/assets/index-9c1d.css",
                                 "/about.html", "/docs/index.html", "/icon.png"}) {
            // Each file's content is "contents of " plus its path, so a decompressed file shows
            // which path it came from.
            bytes.push_back(compressed(std::string("contents of ") + path));
            table.files.emplace(path, shell::EmbeddedAsset{path, bytes.back()});
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Static, so the table is built once and reused by every fuzz input.
    static Page const page;
    std::string const path(reinterpret_cast<char const*>(data), size);

    auto const* asset = shell::resolve_asset(page.table, path);
    if (!asset)
        __builtin_trap();
    std::string const& found = asset->path;
    // An empty path or "/" is compared as a request for "/index.html".
    std::string const asked = path.empty() || path == "/" ? "/index.html" : path;
    if (found != asked && found != asked + ".html" && found != asked + "/index.html"
        && found != "/index.html")
        __builtin_trap();
    auto served = shell::decompress_asset(*asset);
    // Decompressed bytes must match the file that resolve_asset named, not only its table key.
    if (!served || *served != "contents of " + found)
        __builtin_trap();
    // Each stored extension (.html, .js, .css, .png) must map to a content type.
    if (shell::content_type_for(found).empty())
        __builtin_trap();

    return 0;
}
