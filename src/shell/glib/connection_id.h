#pragma once

#include "shell/glib/unique_handle.h"

#include <gio/gio.h>

namespace shell::glib {

// The release policy of an id that belongs to one D-Bus connection (a signal subscription, an
// exported object). The handle keeps a reference to that connection, so the id can always be
// given back where it was made.
template <auto Release>
struct ConnectionIdTraits {
    struct Handle {
        GDBusConnection* connection = nullptr;  // one reference, owned with the id
        guint id = 0;
    };
    static bool held(Handle const& handle) noexcept { return handle.connection != nullptr; }
    static void release(Handle handle) noexcept
    {
        if (handle.id)
            (void)Release(handle.connection, handle.id);
        g_object_unref(handle.connection);
    }
};

// Owns `id` of `connection` (nothing when id is 0).
template <class Owner>
Owner own_connection_id(GDBusConnection* connection, guint id)
{
    if (!id)
        return Owner();
    return Owner({G_DBUS_CONNECTION(g_object_ref(connection)), id});
}

} // namespace shell::glib
