#pragma once

#include "shell/glib/guint_id_traits.h"
#include "shell/glib/unique_handle.h"

namespace shell::glib {

// Owns a g_timeout_add()/g_idle_add() id of the default main context. A callback that returns
// G_SOURCE_REMOVE calls forget() on its owner first.
using SourceId = UniqueHandle<GuintIdTraits<g_source_remove>>;

} // namespace shell::glib
