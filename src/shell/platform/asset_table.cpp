/*
 * Serves the page's embedded files: resolve_asset maps a request path to a stored file,
 * content_type_for names the file's type from its extension, and decompress_asset Brotli-decodes
 * its bytes anew on each call.
 */
#include "shell/platform/asset_table.h"

#include <brotli/decode.h>

namespace shell {

namespace {
constexpr std::string_view kPageEntry = "/index.html";

bool ends_with(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

EmbeddedAsset const* find(AssetTable const& table, std::string_view path)
{
    auto it = table.files.find(path);
    return it == table.files.end() ? nullptr : &it->second;
}
} // namespace

EmbeddedAsset const* resolve_asset(AssetTable const& table, std::string_view request_path)
{
    std::string path(request_path);
    if (path.empty() || path == "/")
        path = kPageEntry;
    // For "/about", the lookups go "/about", "/about.html", "/about/index.html" and finally
    // "/index.html".
    if (auto const* asset = find(table, path))
        return asset;
    if (auto const* asset = find(table, path + ".html"))
        return asset;
    if (auto const* asset = find(table, path + "/index.html"))
        return asset;
    // Null only when the table holds no "/index.html" either.
    return find(table, kPageEntry);
}

std::string_view content_type_for(std::string_view path)
{
    struct Kind { std::string_view extension, type; };
    static constexpr Kind kKinds[] = {
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/vnd.microsoft.icon"},
        {".json", "application/json"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain"},
    };
    // The first suffix that matches wins, in table order; matching is case-sensitive, so ".PNG"
    // falls through to octet-stream.
    for (auto const& kind : kKinds)
        if (ends_with(path, kind.extension))
            return kind.type;
    return "application/octet-stream";
}

Result<std::string> decompress_asset(EmbeddedAsset const& asset)
{
    // Default allocators; a null state means the decoder could not be created.
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state)
        return Failure{"cannot create a Brotli decoder"};
    std::string out;
    std::uint8_t buffer[16384];
    size_t available_in = asset.data.size();
    std::uint8_t const* next_in = asset.data.data();
    BrotliDecoderResult result;
    // Decodes in 16 KiB chunks: each pass appends whatever the buffer received and repeats while
    // the decoder still has more output to give.
    do {
        size_t available_out = sizeof buffer;
        std::uint8_t* next_out = buffer;
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                               &next_out, nullptr);
        out.append(reinterpret_cast<char const*>(buffer), sizeof buffer - available_out);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    // The decoder is destroyed before the check, so every path after this frees it.
    BrotliDecoderDestroyInstance(state);
    // Success needs a finished stream and all input consumed: truncated data ends as
    // NEEDS_MORE_INPUT, and trailing bytes leave available_in nonzero, so both fail.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0)
        return Failure{"cannot decode the embedded file " + asset.path};
    return out;
}

} // namespace shell
