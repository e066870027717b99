#pragma once

#include <optional>
#include <string>

namespace shell {

// What the machine tells about its GPU before the web view is made.
struct GpuFacts {
    bool render_node = false;             // a DRM render node exists
    std::optional<std::string> renderer;  // the GL renderer's name, when one could be asked
};

enum class Acceleration { Default, Off };

// On a software rasteriser the web view's compositing costs memory and start-up time and buys
// nothing, so it is turned off there and left to the web view's default on a real GPU.
Acceleration choose_acceleration(GpuFacts const& facts);

} // namespace shell
