#pragma once

#include "shell/glib/connection_id.h"

namespace shell::glib {

// Owns an object exported on a D-Bus connection (and a reference to the connection).
using BusExportedObject = UniqueHandle<ConnectionIdTraits<g_dbus_connection_unregister_object>>;

} // namespace shell::glib
