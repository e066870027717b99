#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// major.minor.patch[-pre-release][+build], as semantic versioning 2.0 writes it.
struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;  // empty: none
    std::string build;        // empty: none

    bool operator==(SemanticVersion const&) const = default;
    std::string to_string() const;
};

Result<SemanticVersion> parse_semantic_version(std::string_view text);

} // namespace shell
