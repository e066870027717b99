#pragma once

#include <glib.h>

#include <exception>
#include <string>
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

// As the first, for a callback that must still answer C when the body threw (finish a request,
// report a failed start): `on_failure` gets the exception's text, or `unknown` for anything
// that is not a std::exception, and is itself guarded.
template <class Fn, class OnFailure>
void guarded_or(char const* what, char const* unknown, Fn&& body, OnFailure&& on_failure) noexcept
{
    std::string reason;
    try {
        std::forward<Fn>(body)();
        return;
    } catch (std::exception const& e) {
        reason = e.what();
    } catch (...) {
        reason = unknown;
    }
    guarded(what, [&] { std::forward<OnFailure>(on_failure)(reason); });
}

} // namespace shell::glib
