#pragma once

#include "shell/core/acceleration_policy.h"

namespace shell::gtk {

// Looks for a render node and, where there is one, asks an off-screen GL context for the
// renderer's name. Runs once, before the first web view is made.
GpuFacts probe_gpu();

} // namespace shell::gtk
