#pragma once

#include <variant>

namespace shell {

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Down, Up };

struct TrayPoint {
    double x = 0;
    double y = 0;
};

struct TrayRect {
    TrayPoint position;
    double width = 0;
    double height = 0;
};

// What the application's tray handler is told about the pointer on the icon.
struct TrayClick {
    MouseButton button;
    ButtonState state;
    TrayPoint position;
    TrayRect rect;
};
struct TrayDoubleClick {
    MouseButton button;
    TrayPoint position;
    TrayRect rect;
};
struct TrayPointerEnter {
    TrayPoint position;
    TrayRect rect;
};
struct TrayPointerMove {
    TrayPoint position;
    TrayRect rect;
};
struct TrayPointerLeave {
    TrayPoint position;
    TrayRect rect;
};

using TrayEvent =
    std::variant<TrayClick, TrayDoubleClick, TrayPointerEnter, TrayPointerMove, TrayPointerLeave>;

} // namespace shell
