#pragma once

// Owners of the plain ids that GLib and GDBus hand out for sources, bus-name watches and
// ownerships, signal subscriptions and exported objects: each gives its id back when it goes,
// after which GLib calls none of the callbacks that came with it.

#include "shell/gtk/gobject_ptr.h"

#include <gio/gio.h>

#include <utility>

namespace shell::gtk {

template <void (*Release)(guint)>
class GlibId {
public:
    explicit GlibId(guint id = 0) : m_id(id) {}
    GlibId(GlibId&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    GlibId& operator=(GlibId&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    GlibId(GlibId const&) = delete;
    GlibId& operator=(GlibId const&) = delete;
    ~GlibId() { reset(); }

    void reset()
    {
        if (m_id)
            Release(std::exchange(m_id, 0));
    }
    // For a source whose callback returned G_SOURCE_REMOVE: GLib has let it go already.
    void ran() { m_id = 0; }
    explicit operator bool() const { return m_id != 0; }

private:
    guint m_id;
};

inline void remove_source(guint id) { g_source_remove(id); }

using SourceId = GlibId<remove_source>;
using BusNameWatch = GlibId<g_bus_unwatch_name>;
using BusNameOwnership = GlibId<g_bus_unown_name>;

// An id that belongs to one connection, which it keeps alive until the id is given back.
template <void (*Release)(GDBusConnection*, guint)>
class ConnectionId {
public:
    ConnectionId() = default;
    ConnectionId(GDBusConnection* connection, guint id)
        : m_connection(id ? GObjectPtr<GDBusConnection>(G_DBUS_CONNECTION(g_object_ref(connection)))
                          : nullptr),
          m_id(id)
    {
    }
    ConnectionId(ConnectionId&& other) noexcept
        : m_connection(std::move(other.m_connection)), m_id(std::exchange(other.m_id, 0))
    {
    }
    ConnectionId& operator=(ConnectionId&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_connection = std::move(other.m_connection);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    ~ConnectionId() { reset(); }

    void reset()
    {
        if (m_id)
            Release(m_connection.get(), std::exchange(m_id, 0));
        m_connection.reset();
    }
    explicit operator bool() const { return m_id != 0; }

private:
    GObjectPtr<GDBusConnection> m_connection;
    guint m_id = 0;
};

inline void unsubscribe_signal(GDBusConnection* connection, guint id)
{
    g_dbus_connection_signal_unsubscribe(connection, id);
}
inline void unregister_object(GDBusConnection* connection, guint id)
{
    g_dbus_connection_unregister_object(connection, id);
}

using SignalSubscription = ConnectionId<unsubscribe_signal>;
using ExportedObject = ConnectionId<unregister_object>;

} // namespace shell::gtk
