#pragma once

#include "shell/glib/guint_id_traits.h"
#include "shell/glib/unique_handle.h"

#include <gio/gio.h>

namespace shell::glib {

// Owns a g_bus_own_name*() id: once it is reset, the name is given up.
using BusNameOwnership = UniqueHandle<GuintIdTraits<g_bus_unown_name>>;

} // namespace shell::glib
