#pragma once

#include "shell/core/semantic_version.h"

#include <string>

namespace kelvo {

// The program's name and version as the shell reports them (to the page and the updater).
struct PackageInfo {
    std::string name;
    shell::SemanticVersion version;
    std::string authors;
    std::string description;
    std::string native_module_name;
};

} // namespace kelvo
