#pragma once

#include "shell/application.h"

namespace kelvo {

// The setup step: runs once when the loop is ready and window main exists.
shell::Result<void> setup_shell(shell::Application& app);

} // namespace kelvo
