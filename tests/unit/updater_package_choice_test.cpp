/*
 * Tests how a package is chosen from an update description for this platform. candidate_keys
 * builds the platform keys to try, most specific first, and choose_package takes the first key
 * that has a usable entry. The parameterised cases cover per-platform entries, entries that are
 * skipped, and a top-level package that applies only when there is no platforms object.
 */
#include "shell/updater/package_choice.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace shell::updater;

TEST(CandidateKeysTest, LongerKeyOnlyWithAKind)
{
    // Without an installer kind, only the operating-system–architecture key is tried.
    EXPECT_EQ(candidate_keys("linux", "x86_64", std::nullopt),
              std::vector<std::string>{"linux-x86_64"});
    // With a kind, the longer key comes first and the shorter key is the fallback.
    EXPECT_EQ(candidate_keys("linux", "aarch64", "deb"),
              (std::vector<std::string>{"linux-aarch64-deb", "linux-aarch64"}));
}

struct ChoiceCase {
    char const* name;
    char const* description;
    std::optional<char const*> kind;
    // When expected_url is null, expected_error must be a phrase in the failure message, which
    // lists the tried keys in order, separated by commas.
    char const* expected_url;  // nullptr: no package, the failure names the keys
    char const* expected_error;
};

ChoiceCase const kCases[] = {
    {"short_key", R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"u1","signature":"s1"}}})",
     std::nullopt, "u1", nullptr},
    {"short_key_serves_known_kind",
     R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"u1","signature":"s1"}}})", "deb", "u1",
     nullptr},
    {"longer_key_first",
     R"({"version":"1.0.0","platforms":{"linux-x86_64":{"url":"u1","signature":"s1"},)"
     R"("linux-x86_64-deb":{"url":"u2","signature":"s2"}}})",
     "deb", "u2", nullptr},
    {"longer_key_unused_without_kind",
     R"({"version":"1.0.0","platforms":{"linux-x86_64-deb":{"url":"u2","signature":"s2"}}})",
     std::nullopt, nullptr, "no package for linux-x86_64"},
    {"entry_without_signature_skipped",
     R"({"version":"1.0.0","platforms":{"linux-x86_64-deb":{"url":"u2"},)"
     R"("linux-x86_64":{"url":"u1","signature":"s1"}}})",
     "deb", "u1", nullptr},
    {"other_platforms_only",
     R"({"version":"1.0.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})", "deb",
     nullptr, "no package for linux-x86_64-deb, linux-x86_64"},
    {"entry_not_object", R"({"version":"1.0.0","platforms":{"linux-x86_64":"u"}})", std::nullopt,
     nullptr, "no package for linux-x86_64"},
    {"top_level_for_every_platform", R"({"version":"1.0.0","url":"u0","signature":"s0"})", "deb",
     "u0", nullptr},
    {"top_level_ignored_with_platforms",
     R"({"version":"1.0.0","url":"u0","signature":"s0","platforms":{}})", std::nullopt, nullptr,
     "no package for linux-x86_64"},
    {"top_level_without_signature", R"({"version":"1.0.0","url":"u0"})", std::nullopt, nullptr,
     "no package for linux-x86_64"},
};

class ChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceTest, Chooses)
{
    auto const& c = GetParam();
    auto description = parse_update_description(c.description);
    ASSERT_TRUE(description.ok()) << description.error();
    std::optional<std::string_view> kind;
    if (c.kind)
        kind = *c.kind;
    auto chosen = choose_package(*description, candidate_keys("linux", "x86_64", kind));
    if (c.expected_url) {
        ASSERT_TRUE(chosen.ok()) << chosen.error();
        EXPECT_EQ(chosen->url, c.expected_url);
        // Each fixture's signature is its URL with the leading "u" replaced by "s": "u2" expects
        // "s2". This shows the URL and signature come from the same entry.
        EXPECT_EQ(chosen->signature, std::string("s") + (c.expected_url + 1));
    } else {
        ASSERT_FALSE(chosen.ok());
        EXPECT_NE(chosen.error().find(c.expected_error), std::string::npos) << chosen.error();
    }
}

INSTANTIATE_TEST_SUITE_P(All, ChoiceTest, testing::ValuesIn(kCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
