#pragma once

#include <string>

namespace shell {

// Who sent a command, as determined natively from the web view that posted it and its main
// frame's address. Nothing the page sends is trusted for this.
struct CommandCaller {
    std::string window_label;
    std::string web_view_label;
    std::string origin;           // e.g. "kelvo://app"
    bool local = false;           // origin is the program's own page origin
};

} // namespace shell
