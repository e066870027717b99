#pragma once

namespace shell {

// What the pointer did on a tray icon, as the icon's handler sees it.
enum class MouseButton { Left, Right, Middle };

struct TrayEvent {
    enum class Kind { Click, DoubleClick, Enter, Move, Leave };
    Kind kind = Kind::Click;
    MouseButton button = MouseButton::Left;  // Click and DoubleClick
    bool button_down = false;                // Click: pressed (true) or released (false)
    double x = 0, y = 0;                     // pointer position, screen coordinates
    struct Rect { double x = 0, y = 0, width = 0, height = 0; } icon_rect;
};

} // namespace shell
