/*
 * Checks how shell::ShownToasts matches notification reports to the calls that showed them. Each
 * case replays steps: calls sent, answered with a server and id, or failed, plus activation
 * tokens, click or close outcomes, and a server or the whole bus going away. The handle from the
 * first answer is then failed and waited on, so its result shows whether a report reached it.
 * Finally the counts of shown and early entries are checked.
 */
#include "shell/core/shown_toasts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::ShownToasts;
using shell::ToastOutcome;
using Kind = ToastOutcome::Kind;

enum class Op { Sent, Answered, Failed, Token, Click, Close, ServerGone, AllGone };

// repeat applies to any op: the step runs repeat times, for ids id, id+1, and so on.
struct Step {
    Op op;
    char const* server = "";
    ShownToasts::NotificationId id = 0;
    char const* text = "";
    int repeat = 1;  // ids id, id+1, ... for Close
};

enum class Seen { Pending, Clicked, Dismissed, Failed };

// shown_after is the number of notifications the book still holds at the end. In the table it is 1
// exactly where the checked one is still pending.
struct BookCase {
    char const* name;
    std::vector<Step> steps;  // the first Answered step gives the handle that is checked
    Seen seen;
    char const* token = "";   // Clicked: the activation token the click carries
    std::size_t shown_after = 0;
};

// Reports that arrive before their call is answered are held as early reports. In
// early_reports_go_once_no_call_is_outstanding, the click for id 2 waits while the first call is
// out; the failure leaves no call outstanding, so the second answer with id 2 stays pending. In
// the_oldest_early_reports_give_way, kMaxEarlyReports closes push out the earlier click for id 1.
BookCase const kBookCases[] = {
    {"click_after_answer", {{Op::Sent}, {Op::Answered, "a", 1}, {Op::Click, "a", 1}}, Seen::Clicked},
    {"token_before_click",
     {{Op::Sent}, {Op::Answered, "a", 1}, {Op::Token, "a", 1, "t1"}, {Op::Click, "a", 1}},
     Seen::Clicked, "t1"},
    {"token_and_click_overtake_the_answer",
     {{Op::Sent}, {Op::Token, "a", 1, "t1"}, {Op::Click, "a", 1}, {Op::Answered, "a", 1}},
     Seen::Clicked, "t1"},
    {"only_the_first_outcome_counts",
     {{Op::Sent}, {Op::Answered, "a", 1}, {Op::Close, "a", 1}, {Op::Click, "a", 1}},
     Seen::Dismissed},
    {"same_id_from_another_server_is_not_ours",
     {{Op::Sent}, {Op::Answered, "a", 1}, {Op::Click, "b", 1}}, Seen::Pending, "", 1},
    {"a_token_alone_settles_nothing",
     {{Op::Sent}, {Op::Answered, "a", 1}, {Op::Token, "a", 1, "t1"}}, Seen::Pending, "", 1},
    {"early_reports_go_once_no_call_is_outstanding",
     {{Op::Sent}, {Op::Click, "a", 2}, {Op::Failed}, {Op::Sent}, {Op::Answered, "a", 2}},
     Seen::Pending, "", 1},
    {"an_early_report_of_another_notification_is_not_applied",
     {{Op::Sent}, {Op::Click, "a", 5}, {Op::Answered, "a", 1}}, Seen::Pending, "", 1},
    {"the_oldest_early_reports_give_way",
     {{Op::Sent}, {Op::Click, "a", 1}, {Op::Close, "a", 100, "", int(ShownToasts::kMaxEarlyReports)},
      {Op::Answered, "a", 1}},
     Seen::Pending, "", 1},
    {"the_server_leaves", {{Op::Sent}, {Op::Answered, "a", 1}, {Op::ServerGone, "a"}}, Seen::Failed},
    {"another_server_leaves",
     {{Op::Sent}, {Op::Answered, "a", 1}, {Op::ServerGone, "b"}}, Seen::Pending, "", 1},
    {"an_early_report_of_a_server_that_left_is_dropped",
     {{Op::Sent}, {Op::Click, "a", 1}, {Op::ServerGone, "a"}, {Op::Answered, "a", 1}},
     Seen::Pending, "", 1},
    {"the_bus_is_lost", {{Op::Sent}, {Op::Answered, "a", 1}, {Op::AllGone}}, Seen::Failed},
};

class ShownToastsTest : public testing::TestWithParam<BookCase> {};

TEST_P(ShownToastsTest, MatchesReportsToTheNotificationsShown)
{
    ShownToasts book;
    std::shared_ptr<shell::ToastHandle> handle;
    for (auto const& step : GetParam().steps) {
        for (int i = 0; i < step.repeat; ++i) {
            auto const id = step.id + ShownToasts::NotificationId(i);
            switch (step.op) {
            case Op::Sent: book.call_sent(); break;
            case Op::Answered: {
                auto answered = book.call_answered(step.server, id);
                if (!handle)
                    handle = answered;
                break;
            }
            case Op::Failed: book.call_failed(); break;
            case Op::Token: book.token_arrived(step.server, id, step.text); break;
            case Op::Click: book.outcome_arrived(step.server, id, {Kind::Activated, "default"}); break;
            case Op::Close: book.outcome_arrived(step.server, id, {Kind::Dismissed, "2"}); break;
            case Op::ServerGone: book.server_gone(step.server, "went away"); break;
            case Op::AllGone: book.all_gone("bus lost"); break;
            }
        }
    }
    ASSERT_TRUE(handle);
    // Settle whatever is still open, so that wait() answers at once.
    bool const was_open = handle->fail("still open");
    auto result = handle->wait();
    switch (GetParam().seen) {
    case Seen::Pending: EXPECT_TRUE(was_open); break;
    case Seen::Failed:
        EXPECT_FALSE(was_open);
        EXPECT_FALSE(result.ok());
        break;
    case Seen::Clicked:
    case Seen::Dismissed:
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result->kind, GetParam().seen == Seen::Clicked ? Kind::Activated : Kind::Dismissed);
        EXPECT_EQ(result->activation_token, GetParam().token);
        break;
    }
    EXPECT_EQ(book.shown_count(), GetParam().shown_after);
    EXPECT_EQ(book.early_count(), 0u) << "no call is outstanding at the end";
}

INSTANTIATE_TEST_SUITE_P(All, ShownToastsTest, testing::ValuesIn(kBookCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(ShownToasts, KeepsAtMostTheLimitOfEarlyReportsWhileACallIsOutstanding)
{
    ShownToasts book;
    // With one call outstanding, 1000 outcomes for unanswered ids fill the early reports only up
    // to kMaxEarlyReports, and the call stays outstanding.
    book.call_sent();
    for (ShownToasts::NotificationId id = 1; id <= 1000; ++id)
        book.outcome_arrived("a", id, {Kind::Dismissed, "1"});
    EXPECT_EQ(book.early_count(), ShownToasts::kMaxEarlyReports);
    EXPECT_EQ(book.calls_outstanding(), 1);
}

} // namespace
