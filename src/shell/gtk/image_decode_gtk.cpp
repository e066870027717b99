#include "shell/image_decode.h"

#include "shell/core/rgba_conversion.h"
#include <algorithm>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

namespace shell {

namespace {

void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data)
{
    auto& refused = *static_cast<bool*>(data);
    if (!check_image_size(std::uint64_t(std::max(width, 0)), std::uint64_t(std::max(height, 0)))) {
        refused = true;
        // Asks the loader for a 1 x 1 result so that no huge buffer is made; the answer is
        // thrown away below.
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

} // namespace

Result<RgbaImage> decode_image_file(std::span<std::uint8_t const> bytes)
{
    if (bytes.empty())
        return Failure{"the image file is empty"};
    g_autoptr(GdkPixbufLoader) loader = gdk_pixbuf_loader_new();
    bool refused = false;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(on_size_prepared), &refused);
    g_autoptr(GError) error = nullptr;
    bool const written = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error);
    bool const closed = gdk_pixbuf_loader_close(loader, written ? &error : nullptr);
    if (refused)
        return Failure{"the image is larger than " + std::to_string(kMaxImagePixels) + " pixels"};
    if (!written || !closed)
        return Failure{std::string("the image cannot be decoded: ")
                       + (error ? error->message : "unknown format")};
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);  // owned by the loader
    if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
        return Failure{"the image cannot be decoded to 8-bit colour"};
    auto const width = gdk_pixbuf_get_width(pixbuf);
    auto const height = gdk_pixbuf_get_height(pixbuf);
    auto const stride = gdk_pixbuf_get_rowstride(pixbuf);
    auto const channels = gdk_pixbuf_get_n_channels(pixbuf);
    std::span<std::uint8_t const> rows(gdk_pixbuf_read_pixels(pixbuf),
                                       gdk_pixbuf_get_byte_length(pixbuf));
    return image_from_rows(rows, std::uint32_t(width), std::uint32_t(height), std::size_t(stride),
                           channels);
}

} // namespace shell
