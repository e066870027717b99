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

// Precedence as semantic versioning 2.0 orders it: negative when a comes before b, zero when
// they rank the same (build parts never count), positive when a comes after b. A pre-release
// comes before its release; pre-release identifiers compare one by one, numbers as numbers
// and below words, and a shorter list of equal identifiers comes first.
int compare_precedence(SemanticVersion const& a, SemanticVersion const& b);

} // namespace shell
