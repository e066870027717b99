#pragma once

#include "shell/command_set.h"

namespace shell {

// The application set ("kv/app/…"): the program's name, version, identifier and installer
// kind, the shell's version and whether it supports several windows, and listeners for
// application-level events (forgotten with the page that registered
// them; the GTK shell itself sends no application-level event).
CommandSet app_command_set();

} // namespace shell
