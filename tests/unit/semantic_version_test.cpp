/*
 * Checks shell::parse_semantic_version on valid and invalid text, and shell::compare_precedence on
 * ordered pairs. Valid text must give the expected major, minor, patch, pre-release and build
 * parts and print back exactly as written. Precedence is checked in both directions and against
 * itself.
 */
#include "shell/core/semantic_version.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    char const* name;
    char const* text;
    bool valid;
    shell::SemanticVersion version;
};

// Refused cases: numeric parts or numeric pre-release identifiers with a leading zero, an empty
// pre-release or empty identifier, a prefix letter, and a major of 2^64, one past what an unsigned
// 64-bit value holds. The version field of an invalid case is never compared.
VersionCase const kVersionCases[] = {
    {"release", "0.1.25", true, {0, 1, 25, "", ""}},
    {"pre_release", "1.2.3-beta.1", true, {1, 2, 3, "beta.1", ""}},
    {"build", "1.2.3+exp.sha.5114f85", true, {1, 2, 3, "", "exp.sha.5114f85"}},
    {"both", "1.0.0-rc.1+build.7", true, {1, 0, 0, "rc.1", "build.7"}},
    {"two_parts", "0.1", false, {}},
    {"four_parts", "0.1.25.0", false, {}},
    {"leading_zero", "0.01.25", false, {}},
    {"pre_release_leading_zero", "1.0.0-01", false, {}},
    {"empty_pre_release", "1.0.0-", false, {}},
    {"empty_identifier", "1.0.0-a..b", false, {}},
    {"letters", "v0.1.25", false, {}},
    {"overflow", "18446744073709551616.0.0", false, {}},
    {"empty", "", false, {}},
};

class SemanticVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(SemanticVersionTest, Parses)
{
    auto parsed = shell::parse_semantic_version(GetParam().text);
    ASSERT_EQ(parsed.ok(), GetParam().valid);
    if (parsed.ok()) {
        EXPECT_EQ(parsed.value(), GetParam().version);
        // to_string must rebuild the same text, so the pre-release and build strings must come
        // back unchanged.
        EXPECT_EQ(parsed.value().to_string(), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(All, SemanticVersionTest, testing::ValuesIn(kVersionCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct PrecedenceCase {
    char const* name;
    char const* lower;
    char const* higher;  // equal to lower: the two rank the same
};

// The chain of semantic versioning 2.0's own example, and the rules that are easy to get wrong.
PrecedenceCase const kPrecedenceCases[] = {
    {"patch", "0.1.25", "0.1.26"},
    {"minor_beats_patch", "0.1.99", "0.2.0"},
    {"major_beats_minor", "0.99.0", "1.0.0"},
    {"numbers_not_text", "0.1.9", "0.1.10"},
    {"pre_release_before_release", "0.1.26-rc.1", "0.1.26"},
    {"pre_release_after_older_release", "0.1.25", "0.1.26-alpha"},
    {"alpha_before_alpha_1", "1.0.0-alpha", "1.0.0-alpha.1"},
    {"number_before_word", "1.0.0-alpha.1", "1.0.0-alpha.beta"},
    {"words_in_ascii_order", "1.0.0-alpha.beta", "1.0.0-beta"},
    {"numeric_identifiers_as_numbers", "1.0.0-beta.2", "1.0.0-beta.11"},
    {"rc_last", "1.0.0-beta.11", "1.0.0-rc.1"},
    {"build_ignored", "0.1.25+a", "0.1.25+b"},
    {"build_ignored_pre_release", "1.0.0-rc.1+x", "1.0.0-rc.1"},
};

class PrecedenceTest : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(PrecedenceTest, Orders)
{
    auto lower = shell::parse_semantic_version(GetParam().lower);
    auto higher = shell::parse_semantic_version(GetParam().higher);
    ASSERT_TRUE(lower.ok() && higher.ok());
    // Pairs whose names start with build_ignored rank equal, since build metadata does not affect
    // precedence. Every other pair expects exactly -1 with the lower version first and 1 reversed,
    // not just a sign.
    bool const same = std::string_view(GetParam().name).starts_with("build_ignored");
    int const expected = same ? 0 : -1;
    EXPECT_EQ(shell::compare_precedence(*lower, *higher), expected);
    EXPECT_EQ(shell::compare_precedence(*higher, *lower), -expected);
    EXPECT_EQ(shell::compare_precedence(*lower, *lower), 0);
}

INSTANTIATE_TEST_SUITE_P(All, PrecedenceTest, testing::ValuesIn(kPrecedenceCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
