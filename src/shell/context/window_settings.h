/*
 * Holds, as plain data, the settings of one window: its label and page path, its size and place,
 * its frame and behaviour flags, and its web view options. The header has no logic, so what each
 * field does is settled by the code that reads it.
 */
#pragma once

#include <optional>
#include <string>

namespace kelvo {

// The two themes a window may ask for. Leaving WindowSettings::theme empty asks for neither.
enum class WindowTheme { Light, Dark };

// One window the shell creates. Sizes and positions are logical pixels. An unset optional
// leaves the shell's default in force.
struct WindowSettings {
    std::string label;
    bool create = true;
    std::string url;  // a path inside the page's own origin
    std::string title;
    // A window left at its defaults opens at 800 by 600. Its minimum and maximum bounds and its
    // position stay unset until filled in.
    double width = 800;
    double height = 600;
    std::optional<double> min_width, min_height;
    std::optional<double> max_width, max_height;
    std::optional<double> x, y;
    bool center = false;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fullscreen = false;
    bool maximized = false;
    bool focus = true;
    bool focusable = true;
    bool visible = true;
    bool decorations = true;
    bool shadow = true;
    bool transparent = false;
    bool always_on_top = false;
    bool always_on_bottom = false;
    bool visible_on_all_workspaces = false;
    bool skip_taskbar = false;
    bool content_protected = false;
    std::optional<WindowTheme> theme;
    bool drag_drop_enabled = true;
    bool incognito = false;
    bool use_https_scheme = false;
    bool zoom_hotkeys_enabled = false;
    bool browser_extensions_enabled = false;
    bool javascript_disabled = false;
    bool general_autofill_enabled = true;
    // devtools and background_throttling have three states: true, false, or unset to keep the
    // shell's default.
    std::optional<bool> devtools;
    std::optional<std::string> user_agent;
    std::optional<std::string> additional_browser_args;
    std::optional<std::string> proxy_url;
    std::optional<std::string> data_directory;
    std::optional<std::string> background_color;
    std::optional<bool> background_throttling;
    std::optional<std::string> window_effects;
    std::optional<std::string> parent;
    std::optional<std::string> window_classname;
    std::optional<bool> prevent_overflow;
};

} // namespace kelvo
