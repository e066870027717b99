#pragma once

#include "shell/application.h"
#include "shell/core/file_scope.h"

namespace shell {

// The application's one list of files the page may write: the save dialog adds to it, the
// file-system set reads it. Made at the first use; safe from any thread.
FileScope& file_scope_of(Application const& app);

} // namespace shell
