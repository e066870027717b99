#include "shell/updater/package_choice.h"
#include "shell/updater/update_check.h"

#include <gtest/gtest.h>

namespace {

using namespace shell::updater;

std::string description_of(std::string const& version)
{
    return R"({"version":")" + version + R"(","notes":"n","pub_date":null,"platforms":{")"
           + std::string(system_word()) + "-" + std::string(processor_word())
           + R"(":{"url":"https://u/p","signature":"s"}}})";
}

struct AnswerCase {
    char const* name;
    long status;
    std::string body;
    char const* outcome;  // "offer", "none", or a part of the failure
};

AnswerCase const kCases[] = {
    {"no_content", 204, "", "none"},
    {"not_found", 404, "", "status 404"},
    {"server_error", 500, description_of("9.0.0"), "status 500"},
    {"redirect_not_followed", 302, "", "status 302"},
    {"newer", 200, description_of("0.1.26"), "offer"},
    {"newer_with_other_success_status", 203, description_of("0.2.0"), "offer"},
    {"same", 200, description_of("0.1.25"), "none"},
    {"same_other_build", 200, description_of("0.1.25+b2"), "none"},
    {"older", 200, description_of("0.1.24"), "none"},
    {"pre_release_of_running", 200, description_of("0.1.25-rc.1"), "none"},
    {"pre_release_of_next", 200, description_of("0.1.26-rc.1"), "offer"},
    {"unreadable", 200, "<html>", "not readable"},
    {"no_package_here", 200, R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
     "no package for"},
};

class CheckAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(CheckAnswerTest, Means)
{
    UpdaterConfig config;
    config.current_version = shell::parse_semantic_version("0.1.25").value();
    auto read = read_check_answer(TextAnswer{GetParam().status, GetParam().body}, config);
    std::string const outcome = GetParam().outcome;
    if (outcome == "offer") {
        ASSERT_TRUE(read.ok()) << read.error();
        ASSERT_TRUE(read->has_value());
        EXPECT_EQ((*read)->current_version, "0.1.25");
        EXPECT_EQ((*read)->package.url, "https://u/p");
        EXPECT_EQ((*read)->raw, nlohmann::json::parse(GetParam().body));
    } else if (outcome == "none") {
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_FALSE(read->has_value());
    } else {
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(outcome), std::string::npos) << read.error();
    }
}

INSTANTIATE_TEST_SUITE_P(All, CheckAnswerTest, testing::ValuesIn(kCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(CheckTest, RefusesAnEndpointThatIsNotHttps)
{
    UpdaterConfig config;
    config.endpoint = "http://127.0.0.1:9/updates/latest.json";
    auto checked = check_for_update(config);
    ASSERT_FALSE(checked.ok());
    EXPECT_NE(checked.error().find("only HTTPS"), std::string::npos) << checked.error();
}

} // namespace
