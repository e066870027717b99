#pragma once

#include "shell/core/result.h"
#include "shell/updater/package_download.h"

#include <string>

namespace shell::updater {

// The path of the running program's executable file.
Result<std::string> running_executable();

// Puts a verified package in the executable's place: the package gets the executable's
// permission bits, is flushed to the disk and renamed over the executable in one step, so the
// folder holds either the old file or the whole new one. The running process keeps its old
// image. On failure the executable stays as it was and the staged file is left to its owner
// to remove.
Result<void> install_package(StagedPackage& package, std::string const& executable);

} // namespace shell::updater
