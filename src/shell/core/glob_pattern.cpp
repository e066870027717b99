/*
 * Checks glob text once when it is parsed, then matches text against it with a backtracking scan
 * that remembers only the most recent star.
 */
#include "shell/core/glob_pattern.h"

namespace shell {

Result<GlobPattern> GlobPattern::parse(std::string_view text)
{
    // A backslash sets escaped unless it was itself escaped, so an even run of backslashes ends
    // unescaped; only a final unpaired backslash is refused, which lets matches read the character
    // after any backslash.
    bool escaped = false;
    for (char c : text)
        escaped = !escaped && c == '\\';
    if (escaped)
        return Failure{"glob pattern \"" + std::string(text) + "\" ends with a lone backslash"};
    return GlobPattern(std::string(text));
}

bool GlobPattern::matches(std::string_view text) const
{
    // Iterative matching with one remembered star: linear in practice, never exponential.
    std::string_view pattern = m_text;
    std::size_t p = 0, t = 0;
    std::size_t star_p = std::string_view::npos, star_t = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star_p = p++;
            star_t = t;
            continue;
        }
        if (p < pattern.size()) {
            bool literal = pattern[p] == '\\';
            // After a backslash, parse has ensured another character follows, so p + 1 is in
            // range.
            char want = literal ? pattern[p + 1] : pattern[p];
            if ((!literal && want == '?') || want == text[t]) {
                p += literal ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (star_p == std::string_view::npos)
            return false;
        // On a mismatch, go back to just after the last star and let it absorb one more text
        // character: "a*c" against "abbc" retries "c" at text positions 2 and 3 before matching.
        p = star_p + 1;
        t = ++star_t;
    }
    // Stars left at the end of the pattern match the empty remainder.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace shell
