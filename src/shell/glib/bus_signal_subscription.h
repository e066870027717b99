#pragma once

#include "shell/glib/unique_handle.h"

#include <gio/gio.h>

namespace shell::glib {

struct BusSignalSubscriptionTraits {
    struct Handle {
        GDBusConnection* connection = nullptr;  // one reference, owned with the subscription
        guint id = 0;
    };
    static bool held(Handle const& handle) noexcept { return handle.connection != nullptr; }
    static void release(Handle handle) noexcept
    {
        if (handle.id)
            g_dbus_connection_signal_unsubscribe(handle.connection, handle.id);
        g_object_unref(handle.connection);
    }
};

// Owns a signal subscription on a D-Bus connection, and a reference to that connection so
// that the subscription can always be ended where it was made.
using BusSignalSubscription = UniqueHandle<BusSignalSubscriptionTraits>;

inline BusSignalSubscription subscribe_bus_signal(GDBusConnection* connection,
                                                  char const* interface, char const* path,
                                                  GDBusSignalCallback callback, gpointer data)
{
    guint id = g_dbus_connection_signal_subscribe(connection, nullptr, interface, nullptr, path,
                                                  nullptr, G_DBUS_SIGNAL_FLAGS_NONE, callback,
                                                  data, nullptr);
    return BusSignalSubscription({G_DBUS_CONNECTION(g_object_ref(connection)), id});
}

} // namespace shell::glib
