#pragma once

#include "shell/display.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace shell {

// How places, sizes and monitors travel to the page:
// { x, y }, { width, height } and
// { name, position, size, workArea: { position, size }, scaleFactor }.
nlohmann::json to_json(ScreenPoint point);
nlohmann::json to_json(ScreenSize size);
nlohmann::json to_json(MonitorInfo const& monitor);
nlohmann::json to_json(std::optional<MonitorInfo> const& monitor);

} // namespace shell
