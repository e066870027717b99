/*
 * Checks kelvo::read_room_notification_request against parsed JSON arguments. For accepted shapes
 * it checks the three values read from them. For refused ones it checks that the error names the
 * first bad argument and ends with the reason. Both tables run through parameterized suites whose
 * instance names come from each case's name field.
 */
#include "lib/room_notification_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct AcceptedCase {
    char const* name;
    char const* args;
    char const* title;
    char const* body;
    std::int64_t room_id;
};

// Accepted shapes include both ends of the signed 64-bit range for roomId, empty strings, markup
// passed through as plain text, and extra keys, which are ignored.
const AcceptedCase kAcceptedCases[] = {
    {"plain", R"({"title":"민수","body":"안녕","roomId":42})", "민수", "안녕", 42},
    {"empty_texts", R"({"title":"","body":"","roomId":1})", "", "", 1},
    {"negative_room", R"({"title":"a","body":"b","roomId":-7})", "a", "b", -7},
    {"largest_room", R"({"title":"a","body":"b","roomId":9223372036854775807})", "a", "b",
     INT64_MAX},
    {"smallest_room", R"({"title":"a","body":"b","roomId":-9223372036854775808})", "a", "b",
     INT64_MIN},
    {"markup_kept_as_text", R"({"title":"<b>&amp;","body":"\"x\" <i>","roomId":0})", "<b>&amp;",
     "\"x\" <i>", 0},
    {"other_keys_ignored", R"({"title":"a","body":"b","roomId":3,"extra":[1]})", "a", "b", 3},
};

class RoomNotificationAcceptedTest : public testing::TestWithParam<AcceptedCase> {};

TEST_P(RoomNotificationAcceptedTest, ReadsTheThreeArguments)
{
    auto const& c = GetParam();
    auto request = kelvo::read_room_notification_request(nlohmann::json::parse(c.args));
    ASSERT_TRUE(request.ok()) << request.error();
    EXPECT_EQ(request->title, c.title);
    EXPECT_EQ(request->body, c.body);
    EXPECT_EQ(request->room_id, c.room_id);
}

INSTANTIATE_TEST_SUITE_P(All, RoomNotificationAcceptedTest, testing::ValuesIn(kAcceptedCases),
                         [](auto const& info) { return std::string(info.param.name); });

// Each refusal starts with kPrefix followed by the argument's name. When a key is absent, the
// reason is kMissing followed by that key.
constexpr char kPrefix[] = "invalid args `";
constexpr char kMissing[] = "command send_room_notification missing required key ";

struct RefusedCase {
    char const* name;
    char const* args;
    char const* key;         // the argument named in the refusal
    char const* reason_end;  // how the refusal ends
};

// Arguments are checked title, then body, then roomId, so when several are faulty only the
// earliest is named; an array instead of an object is reported as a missing title. The JSON parser
// decides a number's type: 5.0 and 1e3 are floating-point and are refused like 5.5.
// 9223372036854775808 still fits an unsigned 64-bit integer and is refused as out of range, while
// -9223372036854775809 fits no integer and arrives as floating-point.
const RefusedCase kRefusedCases[] = {
    {"title_missing_before_room", R"({"body":"b"})", "title", "missing required key title"},
    {"title_missing_everything", R"({})", "title", "missing required key title"},
    {"args_not_an_object", R"([1,2])", "title", "missing required key title"},
    {"title_number", R"({"title":5,"body":"b","roomId":1})", "title", "found an integer"},
    {"title_null", R"({"title":null,"body":"b","roomId":1})", "title", "found null"},
    {"body_missing", R"({"title":"a","roomId":1})", "body", "missing required key body"},
    {"body_array", R"({"title":"a","body":["b"],"roomId":1})", "body", "found an array"},
    {"room_missing", R"({"title":"a","body":"b"})", "roomId", "missing required key roomId"},
    {"room_fraction", R"({"title":"a","body":"b","roomId":5.5})", "roomId",
     "found a floating-point number"},
    {"room_whole_fraction", R"({"title":"a","body":"b","roomId":5.0})", "roomId",
     "found a floating-point number"},
    {"room_exponent", R"({"title":"a","body":"b","roomId":1e3})", "roomId",
     "found a floating-point number"},
    {"room_digit_string", R"({"title":"a","body":"b","roomId":"42"})", "roomId",
     "found a string"},
    {"room_boolean", R"({"title":"a","body":"b","roomId":true})", "roomId", "found a boolean"},
    {"room_null", R"({"title":"a","body":"b","roomId":null})", "roomId", "found null"},
    {"room_array", R"({"title":"a","body":"b","roomId":[42]})", "roomId", "found an array"},
    {"room_object", R"({"title":"a","body":"b","roomId":{"id":42}})", "roomId",
     "found an object"},
    {"room_above_range", R"({"title":"a","body":"b","roomId":9223372036854775808})", "roomId",
     "out of the signed 64-bit range"},
    {"room_below_range", R"({"title":"a","body":"b","roomId":-9223372036854775809})", "roomId",
     "found a floating-point number"},
};

class RoomNotificationRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RoomNotificationRefusedTest, NamesTheFirstBadArgument)
{
    auto const& c = GetParam();
    auto request = kelvo::read_room_notification_request(nlohmann::json::parse(c.args));
    ASSERT_FALSE(request.ok());
    // Only the fixed start and the reason at the end are matched; the text between them is left
    // open.
    std::string const expected_start =
        std::string(kPrefix) + c.key + "` for command `send_room_notification`: ";
    EXPECT_TRUE(request.error().starts_with(expected_start)) << request.error();
    EXPECT_TRUE(request.error().ends_with(c.reason_end)) << request.error();
}

INSTANTIATE_TEST_SUITE_P(All, RoomNotificationRefusedTest, testing::ValuesIn(kRefusedCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(RoomNotificationRequest, MissingKeyReasonIsExact)
{
    // Only title is given, and body is named rather than roomId. Here the whole message is
    // compared: the prefix, then kMissing with the key again.
    auto request = kelvo::read_room_notification_request(nlohmann::json::parse(R"({"title":"a"})"));
    ASSERT_FALSE(request.ok());
    EXPECT_EQ(request.error(), std::string("invalid args `body` for command "
                                           "`send_room_notification`: ")
                                   + kMissing + "body");
}

} // namespace
