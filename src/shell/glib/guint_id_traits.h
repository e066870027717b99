#pragma once

#include <glib.h>

namespace shell::glib {

// The release policy of a plain id that GLib hands out (0: none) and takes back with Release.
template <auto Release>
struct GuintIdTraits {
    using Handle = guint;
    static bool held(guint id) noexcept { return id != 0; }
    static void release(guint id) noexcept { (void)Release(id); }
};

} // namespace shell::glib
