#pragma once

// The start sequence of the GTK application, run once the loop is ready ("activate"). Glue only.

#include "shell/gtk/application_gtk.h"

#include <memory>
#include <string>

namespace shell::gtk {

// Creates the configured windows, readies the test probe and runs the setup step. The first
// failure is kept for BuiltApplication::run to answer, and ends the loop.
void start_application(std::shared_ptr<ApplicationState> const& state);

// Keeps the first start-up failure and ends the loop.
void fail_start(ApplicationState& state, std::string message);

} // namespace shell::gtk
