#pragma once

#include "shell/glib/guint_id_traits.h"
#include "shell/glib/unique_handle.h"

#include <gio/gio.h>

namespace shell::glib {

// Owns a g_bus_watch_name*() id: once it is reset, no handler of the watch runs again.
using BusNameWatch = UniqueHandle<GuintIdTraits<g_bus_unwatch_name>>;

} // namespace shell::glib
