#include "shell/image_decode.h"

#include "shell/core/image_format.h"
#include "shell/core/rgba_conversion.h"
#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <optional>
#include <string>

namespace shell {

namespace {

struct Admission {
    DecodeAdmission const& admit;
    std::optional<Failure> refused;
    bool asked = false;
};

void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data)
{
    auto& admission = *static_cast<Admission*>(data);
    admission.asked = true;
    // Refused unless the check says otherwise, so that a check that throws refuses too.
    admission.refused = Failure{"the image's size cannot be checked"};
    glib::guarded("checking an image's size", [&] {
        auto const w = std::uint64_t(std::max(width, 0));
        auto const h = std::uint64_t(std::max(height, 0));
        Result<void> allowed = check_image_size(w, h);
        if (allowed && admission.admit)
            allowed = admission.admit(std::uint32_t(w), std::uint32_t(h));
        if (allowed)
            admission.refused.reset();
        else
            admission.refused = allowed.failure();
    });
    // A size of nothing makes the format's decoder stop at once, before it makes the buffer
    // for the declared size (a smaller size would only be scaled to at the end).
    if (admission.refused)
        gdk_pixbuf_loader_set_size(loader, 0, 0);
}

} // namespace

Result<RgbaImage> decode_image_file(std::span<std::uint8_t const> bytes, DecodeAdmission const& admit)
{
    if (bytes.empty())
        return Failure{"the image file is empty"};
    // The decoder is chosen here, not by the loader's own guess, so that only decoders that
    // announce the size first ever see the bytes.
    auto const format = image_format_of(bytes);
    if (!format)
        return Failure{"the image cannot be decoded: not a PNG, JPEG, GIF, BMP, ICO, TIFF, PNM or "
                       "WebP file"};
    g_autoptr(GError) error = nullptr;
    GdkPixbufLoader* raw = gdk_pixbuf_loader_new_with_type(std::string(*format).c_str(), &error);
    if (!raw)
        return Failure{std::string("the image cannot be decoded: ") + error->message};
    glib::GObjectPtr<GdkPixbufLoader> loader(raw);
    Admission admission{admit, std::nullopt};
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &admission);
    bool const written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &error);
    bool const closed = gdk_pixbuf_loader_close(loader.get(), written ? &error : nullptr);
    if (admission.refused)
        return *admission.refused;
    if (!written || !closed)
        return Failure{std::string("the image cannot be decoded: ")
                       + (error ? error->message : "unknown format")};
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());  // owned by the loader
    // A decoder that made its image without announcing the size was never admitted.
    if (!admission.asked || !pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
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
