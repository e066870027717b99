#pragma once

#include <string>

namespace shell {

// How a notification's texts are made fit for the bus: it carries only valid UTF-8 without
// NUL, and anything else would make GLib refuse the whole call. A NUL and every invalid
// sequence become U+FFFD.
std::string bus_safe_text(std::string const& text);

// The body as text for a server that reads markup: '<', '>', '&', quotes escaped.
std::string escaped_markup(std::string const& text);

} // namespace shell
