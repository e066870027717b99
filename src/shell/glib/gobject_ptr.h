#pragma once

#include <glib-object.h>

#include <memory>

namespace shell::glib {

// Owns one reference to a GObject. Widgets owned by their container are never held in one.
template <class T>
struct GObjectUnref {
    void operator()(T* object) const noexcept { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

// A reference of our own to an object that something else keeps.
template <class T>
GObjectPtr<T> ref_object(T* object)
{
    return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

// Owns an object made floating (a widget not yet in a container): the floating reference
// becomes ours. One that something has sunk already gets a reference of its own, so the owner
// holds exactly one either way.
template <class T>
GObjectPtr<T> sink_object(T* object)
{
    return GObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

} // namespace shell::glib
