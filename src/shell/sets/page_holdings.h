#pragma once

#include "shell/application.h"

#include <string>

namespace shell {

// Something a set keeps for the page of one window (resources, listeners).
using PageForgetter = void (*)(Application const& app, std::string const& window_label);

// Makes sure `forget` runs with the window's label when the window's page is replaced by a new
// document or the window goes. Registering the same forgetter for a window again does nothing.
void forget_with_page(Application const& app, std::string const& window_label,
                      PageForgetter forget);

} // namespace shell
