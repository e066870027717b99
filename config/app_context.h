#pragma once

// FIXME: the record moved beside the shell's interfaces; include "shell/context/app_context.h" and
// drop this once nothing includes it here.
#include "shell/context/app_context.h"
