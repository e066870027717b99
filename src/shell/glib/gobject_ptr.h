#pragma once

#include <glib-object.h>

#include <memory>

namespace shell::glib {

// Owns one reference to a GObject. Widgets owned by their container are never held in one;
// take g_object_ref_sink first when a floating one must be kept.
template <class T>
struct GObjectUnref {
    void operator()(T* object) const noexcept { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

} // namespace shell::glib
