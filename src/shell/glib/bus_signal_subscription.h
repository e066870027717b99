/*
 * Ties a D-Bus signal subscription to an owning handle, so leaving scope or calling reset()
 * unsubscribes on the same connection it was made on.
 */
#pragma once

#include "shell/glib/connection_id.h"

namespace shell::glib {

// Owns a signal subscription on a D-Bus connection (and a reference to the connection).
using BusSignalSubscription = UniqueHandle<ConnectionIdTraits<g_dbus_connection_signal_unsubscribe>>;

inline BusSignalSubscription subscribe_bus_signal(GDBusConnection* connection,
                                                  char const* interface, char const* path,
                                                  GDBusSignalCallback callback, gpointer data,
                                                  char const* member = nullptr)
{
    // Null sender and argument filters match any sender. No free function is given, so `data` must
    // outlive the subscription. A 0 id yields an empty handle.
    return own_connection_id<BusSignalSubscription>(
        connection, g_dbus_connection_signal_subscribe(connection, nullptr, interface, member,
                                                       path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                       callback, data, nullptr));
}

} // namespace shell::glib
