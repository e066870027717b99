#pragma once

#include "shell/command_set.h"

namespace shell {

// The file-system set ("kv/fs/…"). Carried: writing a whole file from raw bytes, only to a
// path the user picked in a save dialog during this run; the write happens off the main
// thread and replaces the file whole; opening such a path and writing to the open file
// (fs_open_files.h), by the same rules. Every other command answers not supported.
CommandSet fs_command_set();

} // namespace shell
