#pragma once

#include "shell/context/app_context.h"
#include "shell/platform/asset_table.h"

namespace kelvo {

// The start-up thread's stack: the context is built there, not on the main thread.
inline constexpr std::size_t kContextThreadStackSize = 8'388'608;

// The body of the start-up thread: builds the context from the page's files.
shell::Result<AppContext> context_thread_main(shell::AssetTable assets);

// Runs context_thread_main on a thread of its own with an 8 MiB stack and waits for it. The
// thread writes its own failure to standard error; the answer names what failed here.
shell::Result<AppContext> build_context_on_startup_thread(shell::AssetTable assets);

} // namespace kelvo
