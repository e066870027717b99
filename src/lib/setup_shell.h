#pragma once

#include "shell/application.h"
#include "shell/tray.h"
#include "shell/window.h"

#include <string>

namespace kelvo {

// The setup step: runs once when the loop is ready and window main exists. Builds the tray
// pictures, the tray icon main with its one item "종료", and the handler of window main.
shell::Result<void> setup_shell(shell::Application& app);

void on_tray_menu_event(shell::Application& app, std::string const& item_id);
void on_tray_icon_event(shell::TrayIcon& tray, shell::TrayEvent const& event);
void on_main_window_event(shell::Application const& app, shell::Window const& window,
                          shell::WindowEvent& event);

} // namespace kelvo
