#pragma once

#include "shell/core/result.h"
#include "shell/updater/update_description.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::updater {

// The system word of this build ("linux") and its processor word, from the build target.
std::string_view system_word();
std::string_view processor_word();

// The platform keys to try, in order: "<system>-<processor>-<kind>" when an installer kind is
// known, then "<system>-<processor>".
std::vector<std::string> candidate_keys(std::string_view system, std::string_view processor,
                                        std::optional<std::string_view> installer_kind);

// Where the package for this machine is, and its signature (base64 text).
struct PackageChoice {
    std::string key;
    std::string url;
    std::string signature;
};

// The first candidate that yields both an address and a signature: the entry under its key
// in `platforms`, or, without `platforms`, the top-level `url` and `signature`. When none
// does, the failure names the keys tried.
Result<PackageChoice> choose_package(UpdateDescription const& description,
                                     std::vector<std::string> const& candidates);

} // namespace shell::updater
