#pragma once

#include "shell/glib/unique_handle.h"

#include <gio/gio.h>

namespace shell::glib {

struct BusNameWatchTraits {
    using Handle = guint;
    static bool held(guint id) noexcept { return id != 0; }
    static void release(guint id) noexcept { g_bus_unwatch_name(id); }
};

// Owns a g_bus_watch_name*() id. After it is reset no handler of the watch runs again.
using BusNameWatch = UniqueHandle<BusNameWatchTraits>;

} // namespace shell::glib
