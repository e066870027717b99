#pragma once

#include "shell/command_message.h"

namespace shell {

// kv/fs/open { path, append? } -> the open file's resource id. Only a path in the file scope
// (picked in a save dialog); nothing on the disk changes until the first write.
void open_file(CommandMessage& message);

// kv/fs/write: raw bytes, headers { id } -> the number of bytes written. The file is replaced
// whole, atomically, with all that was written through the handle (shell/core/staged_file.h);
// the work happens off the main thread, in the order the page sent the writes.
void write_open_file(CommandMessage& message);

} // namespace shell
