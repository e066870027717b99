#pragma once

// The platform's save-file dialog (gtk/save_dialog_gtk.cpp realises it with
// GtkFileChooserNative).

#include "shell/window.h"

#include <functional>
#include <optional>
#include <string>

namespace shell {

// Receives the chosen absolute path, or nothing when the user cancelled. Main thread.
using SavePathChosen = std::function<void(std::optional<std::string>)>;

// Opens the dialog over `parent` with `default_name` proposed and returns at once; the loop
// keeps running while the user chooses. `done` runs exactly once.
void show_save_dialog(Window const& parent, std::string const& default_name, SavePathChosen done);

} // namespace shell
