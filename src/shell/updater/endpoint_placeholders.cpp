/*
 * Builds the update address by copying the endpoint character by character and replacing the four
 * known placeholders with percent-encoded values. At each '{' or '%' the replacements are tried in
 * turn through placeholder_at, which accepts the plain and the percent-encoded brace spelling. A
 * match copies the value and skips the whole placeholder; anything else is copied one character at
 * a time.
 */
#include "shell/updater/endpoint_placeholders.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace shell::updater {

namespace {

std::string percent_encode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The RFC 3986 unreserved set; a "+" becomes "%2B" and a space "%20".
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix)
{
    // Text shorter than the prefix cannot match, and the loop below must not read past the end of
    // it.
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i]))
            != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The length of the placeholder for name at the start of text, in either spelling, or nothing.
std::optional<size_t> placeholder_at(std::string_view text, std::string_view name)
{
    // Only the brace spellings ignore letter case; the name between them must match exactly, so
    // "{{Target}}" is left as it is.
    for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"{{", "}}"},
                               {"%7B%7B", "%7D%7D"}}) {
        if (!starts_with_nocase(text, open))
            continue;
        auto rest = text.substr(open.size());
        if (!rest.starts_with(name))
            continue;
        if (starts_with_nocase(rest.substr(name.size()), close))
            return open.size() + name.size() + close.size();
    }
    return std::nullopt;
}

} // namespace

std::string fill_endpoint(std::string_view endpoint, EndpointValues const& values)
{
    std::array<std::pair<std::string_view, std::string>, 4> const replacements = {{
        {"current_version", percent_encode(values.current_version)},
        {"target", percent_encode(values.target)},
        {"arch", percent_encode(values.arch)},
        {"bundle_type", percent_encode(values.bundle_type)},
    }};
    std::string out;
    size_t at = 0;
    while (at < endpoint.size()) {
        bool replaced = false;
        // Only these two characters can begin a placeholder, so every other character skips the
        // search.
        if (endpoint[at] == '{' || endpoint[at] == '%') {
            // The first name that matches wins, and the value is never rescanned, because it goes
            // to `out`, not back into the endpoint.
            for (auto const& [name, value] : replacements) {
                if (auto length = placeholder_at(endpoint.substr(at), name)) {
                    out += value;
                    at += *length;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += endpoint[at++];
    }
    return out;
}

} // namespace shell::updater
