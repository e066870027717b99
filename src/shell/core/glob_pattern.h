#pragma once

#include "shell/core/result.h"

#include <string>
#include <string_view>

namespace shell {

// A pattern over labels and addresses: "*" stands for any run of characters (also none), "?"
// for exactly one, a backslash makes the next character literal; everything else matches
// itself. A plain label such as "main" therefore matches exactly that label.
class GlobPattern {
public:
    static Result<GlobPattern> parse(std::string_view text);

    bool matches(std::string_view text) const;
    std::string const& text() const { return m_text; }

    friend bool operator==(GlobPattern const&, GlobPattern const&) = default;

private:
    explicit GlobPattern(std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};

} // namespace shell
