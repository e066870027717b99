#pragma once

#include "shell/core/acceleration_policy.h"

#include <webkit2/webkit2.h>

namespace shell::gtk {

// The web views' acceleration, decided once for the process from its GPU and set up for the
// web engine. Call before any other thread starts and before the first web context exists:
// part of it is read when the engine starts, not per web view.
Acceleration decide_acceleration();

// The decided acceleration on one web view's settings.
void apply_acceleration(WebKitSettings* settings, Acceleration acceleration);

} // namespace shell::gtk
