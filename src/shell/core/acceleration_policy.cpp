#include "shell/core/acceleration_policy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace shell {

namespace {

// The names Mesa and the other software GL stacks give their rasterisers.
constexpr std::array<std::string_view, 6> kSoftwareRenderers{
    "llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "swiftshader"};

bool names_software(std::string renderer)
{
    std::ranges::transform(renderer, renderer.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
    return std::ranges::any_of(kSoftwareRenderers, [&](std::string_view name) {
        return renderer.find(name) != std::string::npos;
    });
}

} // namespace

Acceleration choose_acceleration(GpuFacts const& facts)
{
    // Without a render node the web view cannot reach a GPU at all.
    if (!facts.render_node)
        return Acceleration::Off;
    if (facts.renderer && names_software(*facts.renderer))
        return Acceleration::Off;
    return Acceleration::Default;
}

} // namespace shell
