#pragma once

#include "shell/command_set.h"

#include <vector>

namespace shell {

// The shell's own sets, present in every application: app, event, image, menu, path,
// resource, tray, webview, window. Each set's factory lives in its own file in this folder.
std::vector<CommandSet> core_command_sets();

} // namespace shell
