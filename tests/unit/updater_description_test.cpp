#include "shell/updater/rfc3339.h"
#include "shell/updater/update_description.h"

#include <gtest/gtest.h>

namespace {

using shell::updater::parse_update_description;

struct DescriptionCase {
    char const* name;
    char const* body;
    bool valid;
};

DescriptionCase const kCases[] = {
    {"full",
     R"({"version":"0.2.0","notes":"n","pub_date":"2026-12-16T12:00:00Z",)"
     R"("platforms":{"linux-x86_64":{"url":"https://u/p","signature":"s"}}})",
     true},
    {"pub_date_absent", R"({"version":"0.2.0","url":"https://u/p","signature":"s"})", true},
    {"pub_date_null", R"({"version":"0.2.0","pub_date":null,"notes":null})", true},
    {"pub_date_offset_fraction", R"({"version":"0.2.0","pub_date":"2026-02-28T23:59:60.125+09:00"})",
     true},
    {"pub_date_not_rfc3339", R"({"version":"0.2.0","pub_date":"16 Dec 2026"})", false},
    {"pub_date_without_zone", R"({"version":"0.2.0","pub_date":"2026-12-16T12:00:00"})", false},
    {"pub_date_date_only", R"({"version":"0.2.0","pub_date":"2026-12-16"})", false},
    {"pub_date_number", R"({"version":"0.2.0","pub_date":20261216})", false},
    {"notes_number", R"({"version":"0.2.0","notes":3})", false},
    {"version_missing", R"({"url":"https://u/p","signature":"s"})", false},
    {"version_not_semantic", R"({"version":"v0.2"})", false},
    {"version_number", R"({"version":2})", false},
    {"platforms_array", R"({"version":"0.2.0","platforms":[]})", false},
    {"not_object", R"(["version","0.2.0"])", false},
    {"not_json", R"({"version":"0.2.0",)", false},
    {"empty", "", false},
};

class DescriptionTest : public testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionTest, Reads)
{
    auto parsed = parse_update_description(GetParam().body);
    EXPECT_EQ(parsed.ok(), GetParam().valid) << (parsed.ok() ? "" : parsed.error());
}

INSTANTIATE_TEST_SUITE_P(All, DescriptionTest, testing::ValuesIn(kCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(DescriptionTest, KeepsWhatTheOfferShows)
{
    auto parsed = parse_update_description(
        R"({"version":"0.2.0-rc.1+b7","notes":"fixes","pub_date":"2026-12-16T12:00:00Z","extra":1})");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed->version_text, "0.2.0-rc.1+b7");
    EXPECT_EQ(parsed->version.pre_release, "rc.1");
    EXPECT_EQ(parsed->notes, "fixes");
    EXPECT_EQ(parsed->pub_date, "2026-12-16T12:00:00Z");
    EXPECT_TRUE(parsed->platforms.is_null());
    EXPECT_EQ(parsed->raw["extra"], 1);
}

struct DateCase {
    char const* text;
    bool valid;
};

DateCase const kDates[] = {
    {"2026-12-16T12:00:00Z", true},
    {"2026-12-16t12:00:00z", true},
    {"2026-12-16T12:00:00.5-03:30", true},
    {"2024-02-29T00:00:00Z", true},
    {"2026-12-31T23:59:60Z", true},
    {"2026-02-29T00:00:00Z", false},
    {"1900-02-29T00:00:00Z", false},
    {"2026-13-01T00:00:00Z", false},
    {"2026-04-31T00:00:00Z", false},
    {"2026-12-16T24:00:00Z", false},
    {"2026-12-16T12:60:00Z", false},
    {"2026-12-16T12:00:00.Z", false},
    {"2026-12-16T12:00:00+0900", false},
    {"2026-12-16T12:00:00Z ", false},
    {"2026-12-16 12:00:00Z", false},
    {"26-12-16T12:00:00Z", false},
};

TEST(Rfc3339Test, DateTimes)
{
    for (auto const& date : kDates)
        EXPECT_EQ(shell::updater::is_rfc3339_date_time(date.text), date.valid) << date.text;
}

} // namespace
