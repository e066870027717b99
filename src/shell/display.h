#pragma once

#include <string>

namespace shell {

// Places and sizes on the screen in physical pixels (the display's own), which is what the X
// server has; the scale factor turns them into the page's CSS pixels.
struct ScreenPoint {
    int x = 0, y = 0;
};
struct ScreenSize {
    int width = 0, height = 0;
};

struct MonitorInfo {
    std::string name;          // the monitor's model as the display reports it, may be empty
    ScreenPoint position;
    ScreenSize size;
    ScreenPoint work_position;  // the part that panels and docks leave free
    ScreenSize work_size;
    double scale_factor = 1;
};

// What a window's state answers to the window set's queries.
struct WindowFlags {
    bool on_top = false;
    bool closable = true;
    bool decorated = true;
    bool enabled = true;
    bool fullscreen = false;
    bool maximisable = true;
    bool maximised = false;
    bool minimisable = true;
    bool minimised = false;
    bool resizable = true;
};

enum class ColourTheme { Light, Dark };

} // namespace shell
