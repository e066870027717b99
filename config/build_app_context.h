#pragma once

#include "shell/context/app_context.h"
#include "shell/core/result.h"

namespace kelvo {

// Builds the whole context from built-in constants and the page's files. Runs once, on the
// start-up thread. Fails only if a built-in text does not parse.
shell::Result<AppContext> build_app_context(shell::AssetTable assets);

} // namespace kelvo
