/*
 * Turns screen points, sizes and monitor descriptions into the JSON objects the page receives; a
 * monitor nests the point and size forms twice, for its full area and for its work area.
 */
#include "shell/sets/display_json.h"

namespace shell {

nlohmann::json to_json(ScreenPoint point)
{
    return {{"x", point.x}, {"y", point.y}};
}

nlohmann::json to_json(ScreenSize size)
{
    return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json to_json(MonitorInfo const& m)
{
    return {{"name", m.name},
            {"position", to_json(m.position)},
            {"size", to_json(m.size)},
            {"workArea", {{"position", to_json(m.work_position)}, {"size", to_json(m.work_size)}}},
            {"scaleFactor", m.scale_factor}};
}

nlohmann::json to_json(std::optional<MonitorInfo> const& monitor)
{
    // No monitor becomes JSON null.
    return monitor ? to_json(*monitor) : nlohmann::json();
}

} // namespace shell
