#pragma once

#include "shell/glib/unique_handle.h"

#include <glib.h>

namespace shell::glib {

struct SourceIdTraits {
    using Handle = guint;
    static bool held(guint id) noexcept { return id != 0; }
    static void release(guint id) noexcept { g_source_remove(id); }
};

// Owns a g_timeout_add()/g_idle_add() id of the default main context. A callback that returns
// G_SOURCE_REMOVE calls forget() on its owner first.
using SourceId = UniqueHandle<SourceIdTraits>;

} // namespace shell::glib
