#pragma once

// What one page may make the host keep beyond the count of its resources: every text and
// picture it hands over is shown in a menu, a tray or a menu bar and kept for as long as the
// page holds it, so each has a ceiling in bytes.

#include "shell/core/result.h"
#include "shell/core/rgba_image.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::size_t kMaxPageIdBytes = 256;        // the page's own ids of items, icons
inline constexpr std::size_t kMaxLabelBytes = 512;         // a menu item's text, a tray title
inline constexpr std::size_t kMaxTooltipBytes = 4096;      // a tray icon's tooltip
inline constexpr std::uint32_t kMaxMenuIconSide = 128;     // pixels; a menu draws it at 16
inline constexpr std::uint32_t kMaxTrayImageSide = 512;    // pixels; a tray draws it at 16–64

// The string under `key` (absent or null: nothing) of at most max_bytes bytes; a longer one
// is an invalid argument: "… is N bytes, more than the M it may hold".
Result<std::optional<std::string>> read_optional_text_arg(nlohmann::json const& args,
                                                          std::string_view command,
                                                          std::string_view key,
                                                          std::size_t max_bytes);
Result<std::string> read_text_arg(nlohmann::json const& args, std::string_view command,
                                  std::string_view key, std::size_t max_bytes);

// Refuses, as an invalid `key`, a picture wider or taller than max_side.
Result<void> check_picture_side(std::string_view command, std::string_view key,
                                RgbaImage const& image, std::uint32_t max_side);

} // namespace shell
