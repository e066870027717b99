#pragma once

#include <glib.h>

#include <exception>
#include <utility>

namespace shell::glib {

// The one way a C callback runs C++ code: nothing may unwind into GLib, GTK or GDBus, so an
// exception is reported (naming `what`) and goes no further.
template <class Fn>
void guarded(char const* what, Fn&& body) noexcept
{
    try {
        std::forward<Fn>(body)();
    } catch (std::exception const& e) {
        g_warning("%s failed: %s", what, e.what());
    } catch (...) {
        g_warning("%s failed", what);
    }
}

// As above, for a callback that answers GLib: `fallback` when the body threw.
template <class R, class Fn>
R guarded(char const* what, R fallback, Fn&& body) noexcept
{
    try {
        return std::forward<Fn>(body)();
    } catch (std::exception const& e) {
        g_warning("%s failed: %s", what, e.what());
    } catch (...) {
        g_warning("%s failed", what);
    }
    return fallback;
}

} // namespace shell::glib
