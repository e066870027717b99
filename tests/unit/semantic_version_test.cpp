#include "shell/core/semantic_version.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    char const* name;
    char const* text;
    bool valid;
    shell::SemanticVersion version;
};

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
        EXPECT_EQ(parsed.value().to_string(), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(All, SemanticVersionTest, testing::ValuesIn(kVersionCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
