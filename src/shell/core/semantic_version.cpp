/*
 * Parses major.minor.patch[-pre-release][+build] text into a SemanticVersion, orders two versions
 * by precedence and writes a version back as text. Parsing first cuts the build off at the first
 * '+'. It then cuts the pre-release off at the first '-' of what remains, and only then splits the
 * core on dots, so hyphens inside the pre-release or build stay there. compare_identifier relies
 * on the parser having refused leading zeros in numeric pre-release identifiers.
 */
#include "shell/core/semantic_version.h"

#include <charconv>
#include <utility>
#include <vector>

namespace shell {

namespace {

bool is_identifier_char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Always returns at least one part. An empty text gives one empty part, and "a..b" gives "a", ""
// and "b", so callers can reject empty identifiers. When end is npos, end - start wraps, but
// substr clamps the count to the rest of the text.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// Numeric parts carry no leading zero; pre-release numbers neither.
bool numeric_ok(std::string_view text)
{
    // A lone "0" passes; "01" fails.
    return is_digits(text) && (text.size() == 1 || text[0] != '0');
}

bool identifiers_ok(std::string_view text, bool pre_release)
{
    for (auto identifier : split(text, '.')) {
        if (identifier.empty())
            return false;
        for (char c : identifier)
            if (!is_identifier_char(c))
                return false;
        // Leading zeros are refused only in pre-release numbers; a build identifier such as "007"
        // is accepted.
        if (pre_release && is_digits(identifier) && !numeric_ok(identifier))
            return false;
    }
    return true;
}

} // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text)
{
    auto fail = [&] { return Failure{"invalid semantic version '" + std::string(text) + "'"}; };
    SemanticVersion version;
    std::string_view core = text;
    // The build is cut off first, so a '-' inside it, as in "1.0.0+exp-sha", is not taken for the
    // start of a pre-release.
    if (auto plus = core.find('+'); plus != std::string_view::npos) {
        version.build = std::string(core.substr(plus + 1));
        core = core.substr(0, plus);
        if (!identifiers_ok(version.build, false))
            return fail();
    }
    if (auto dash = core.find('-'); dash != std::string_view::npos) {
        version.pre_release = std::string(core.substr(dash + 1));
        core = core.substr(0, dash);
        if (!identifiers_ok(version.pre_release, true))
            return fail();
    }
    auto numbers = split(core, '.');
    if (numbers.size() != 3)
        return fail();
    std::uint64_t* targets[] = {&version.major, &version.minor, &version.patch};
    for (size_t i = 0; i < 3; ++i) {
        auto n = numbers[i];
        if (!numeric_ok(n))
            return fail();
        // from_chars reports result_out_of_range for a number past 2^64 - 1, and the check below
        // also requires the whole part to be consumed.
        auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), *targets[i]);
        if (error != std::errc() || end != n.data() + n.size())
            return fail();
    }
    return version;
}

namespace {

int three_way(auto const& a, auto const& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compare_identifier(std::string_view a, std::string_view b)
{
    bool const a_number = is_digits(a);
    bool const b_number = is_digits(b);
    if (a_number && b_number) {
        // No leading zeros (the parser refuses them): the longer number is the larger one.
        if (a.size() != b.size())
            return three_way(a.size(), b.size());
        return three_way(a, b);
    }
    if (a_number != b_number)
        return a_number ? -1 : 1;
    return three_way(a, b);
}

} // namespace

int compare_precedence(SemanticVersion const& a, SemanticVersion const& b)
{
    for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}})
        if (x != y)
            return three_way(x, y);
    if (a.pre_release.empty() || b.pre_release.empty())
        return three_way(a.pre_release.empty(), b.pre_release.empty());
    auto const left = split(a.pre_release, '.');
    auto const right = split(b.pre_release, '.');
    for (size_t i = 0; i < left.size() && i < right.size(); ++i)
        if (int order = compare_identifier(left[i], right[i]); order != 0)
            return order;
    // When all shared identifiers are equal, the shorter list comes first, so "alpha" precedes
    // "alpha.1".
    return three_way(left.size(), right.size());
}

std::string SemanticVersion::to_string() const
{
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre_release.empty())
        text += "-" + pre_release;
    if (!build.empty())
        text += "+" + build;
    return text;
}

} // namespace shell
