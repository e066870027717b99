#pragma once

#include <glib.h>

#include <memory>

namespace shell::glib {

// Owns one reference to a GVariant (take g_variant_ref_sink first for a floating one).
struct VariantUnref {
    void operator()(GVariant* variant) const noexcept { g_variant_unref(variant); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

} // namespace shell::glib
