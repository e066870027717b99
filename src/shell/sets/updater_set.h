#pragma once

#include "shell/command_set.h"

namespace shell {

// The updater set ("kv/updater/…"): check answers an offer with a handle (or null); download
// fetches and verifies that update's package beside the executable, install puts it in the
// executable's place, download_and_install does both. The work runs off the main thread;
// every failure answers an error and leaves the executable as it was. Shapes: docs/bridge.md.
CommandSet updater_command_set();

} // namespace shell
