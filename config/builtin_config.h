#pragma once

// FIXME: the record moved beside the shell's interfaces; include "shell/context/builtin_config.h" and
// drop this once nothing includes it here.
#include "shell/context/builtin_config.h"
