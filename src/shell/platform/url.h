#pragma once

#include "shell/core/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// An absolute URL taken apart by libcurl's parser.
struct Url {
    std::string text;   // normalised form
    std::string scheme;
    std::string host;
    std::optional<unsigned> port;
    std::string path;

    bool operator==(Url const&) const = default;
};

Result<Url> parse_url(std::string_view text);

} // namespace shell
