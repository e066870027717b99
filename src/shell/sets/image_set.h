#pragma once

#include "shell/command_set.h"

namespace shell {

// The image set ("kv/image/…"): images held for the page under resource ids, made from RGBA
// bytes or from the bytes of an image file (or a file inside the file scope), read back as
// RGBA and a size. Decoding and reading happen off the main thread.
CommandSet image_command_set();

} // namespace shell
