#pragma once

#include "shell/window.h"

#include <functional>

namespace shell {

// Runs `handler` each time the window's web view commits a new document (a reload, a
// navigation): whatever the old page held through the bridge means nothing to the new one.
// Main thread only; the handler lives as long as the web view.
void on_new_document(Window const& window, std::function<void()> handler);

} // namespace shell
