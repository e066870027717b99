#pragma once

#include "shell/glib/unique_handle.h"

#include <glib-object.h>

namespace shell::glib {

struct SignalHandlerTraits {
    struct Handle {
        gpointer instance = nullptr;  // not owned: the owner of the handler keeps it alive
        gulong id = 0;
    };
    static bool held(Handle const& handle) noexcept { return handle.instance && handle.id; }
    static void release(Handle handle) noexcept
    {
        g_signal_handler_disconnect(handle.instance, handle.id);
    }
};

// Owns one connection of a GObject signal to a handler. Declare it after the owner of the
// instance, so that it is disconnected before the instance can go.
using SignalHandler = UniqueHandle<SignalHandlerTraits>;

inline SignalHandler connect_signal(gpointer instance, char const* signal, GCallback callback,
                                    gpointer data)
{
    return SignalHandler({instance, g_signal_connect(instance, signal, callback, data)});
}

} // namespace shell::glib
