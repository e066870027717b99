#pragma once

#include "shell/application.h"
#include "shell/core/known_folders.h"

namespace shell {

// The well-known folders' sources as this session gives them: the XDG variables, the user's
// folder list, the application's identifier.
FolderSources folder_sources_of(Application const& app);

} // namespace shell
