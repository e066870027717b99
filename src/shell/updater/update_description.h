#pragma once

#include "shell/core/result.h"
#include "shell/core/semantic_version.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace shell::updater {

// What an update server answers: the offered version and where its package is.
struct UpdateDescription {
    std::string version_text;     // as received, shown unchanged
    SemanticVersion version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;  // RFC 3339 when present
    // From platform key to {url, signature}; null when the description has none.
    nlohmann::json platforms;
    // The one package for every platform, used when platforms is null.
    std::optional<std::string> url;
    std::optional<std::string> signature;
    nlohmann::json raw;           // the whole description as received
};

// Reads the body of an update server's answer. Fails when it is not a JSON object, when
// `version` is not a semantic version, when `notes` or `pub_date` is neither a string nor
// null, when `pub_date` is not an RFC 3339 date-time, or when `platforms` is present but not
// an object. Which package fits this machine is decided later (package_choice.h).
Result<UpdateDescription> parse_update_description(std::string_view body);

} // namespace shell::updater
