#pragma once

#include <string>

namespace kelvo {

struct AppIdentity {
    std::string product_name;  // also the window title
    std::string version;       // parsed into PackageInfo::version
    std::string identifier;    // reverse-domain; prgname, desktop file id, notification attribution
};

} // namespace kelvo
