#include "shell/core/tray_host_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::TrayHostWatch;
using shell::TrayKind;

// One piece of news, written short: "+A" watcher A appeared, "-" the watcher went away,
// "A:yes"/"A:no" owner A answered whether a host is registered, "host+"/"host-" the
// watcher's host signals, "refused" the watcher would not take the icon.
struct WatchCase {
    char const* name;
    std::vector<std::string> news;
    std::string asks;  // one letter a piece of news: 'a' asked the watcher, '.' asked nothing
    TrayKind wanted;
};

char feed(TrayHostWatch& watch, std::string const& news)
{
    auto letter = [](TrayHostWatch::Ask ask) { return ask == TrayHostWatch::Ask::Host ? 'a' : '.'; };
    if (news == "-")
        return watch.watcher_gone(), '.';
    if (news == "host+")
        return watch.host_registered(), '.';
    if (news == "host-")
        return letter(watch.host_unregistered());
    if (news == "refused")
        return watch.item_refused(), '.';
    if (news[0] == '+')
        return letter(watch.watcher_appeared(news.substr(1)));
    auto colon = news.find(':');
    watch.host_answer(news.substr(0, colon), news.substr(colon + 1) == "yes");
    return '.';
}

constexpr auto X = TrayKind::Xembed;
constexpr auto S = TrayKind::StatusNotifier;

const WatchCase kWatchCases[] = {
    {"nothing_known_keeps_xembed", {}, "", X},
    {"watcher_without_answer_keeps_xembed", {"+A"}, "a", X},
    {"watcher_with_host", {"+A", "A:yes"}, "a.", S},
    {"watcher_without_host", {"+A", "A:no"}, "a.", X},
    {"host_registers_later", {"+A", "A:no", "host+"}, "a..", S},
    {"host_leaves_and_none_is_left", {"+A", "A:yes", "host-", "A:no"}, "a.a.", X},
    {"host_leaves_another_stays", {"+A", "A:yes", "host-", "A:yes"}, "a.a.", S},
    {"icon_stays_until_the_answer", {"+A", "A:yes", "host-"}, "a.a", S},
    {"watcher_goes_away", {"+A", "A:yes", "-"}, "a..", X},
    {"watcher_restarts", {"+A", "A:yes", "-", "+B", "B:yes"}, "a..a.", S},
    {"same_owner_again_changes_nothing", {"+A", "A:yes", "+A"}, "a..", S},
    {"owner_replaced_without_going_away", {"+A", "A:yes", "+B"}, "a.a", X},
    {"stale_answer_of_an_earlier_owner", {"+A", "+B", "A:yes"}, "aa.", X},
    {"answer_without_watcher", {"A:yes"}, ".", X},
    {"host_signal_without_watcher", {"host+"}, ".", X},
    {"host_gone_without_watcher_asks_nothing", {"host-"}, ".", X},
    {"answer_after_the_watcher_left", {"+A", "-", "A:yes"}, "a..", X},
    {"refusal_keeps_xembed", {"+A", "A:yes", "refused"}, "a..", X},
    {"refusal_holds_through_host_news", {"+A", "A:yes", "refused", "host+", "A:yes"}, "a....", X},
    {"new_watcher_forgets_the_refusal", {"+A", "A:yes", "refused", "-", "+B", "B:yes"}, "a...a.", S},
    {"refusal_without_watcher_is_forgotten", {"refused", "+A", "A:yes"}, ".a.", S},
};

class TrayHostWatchCases : public testing::TestWithParam<WatchCase> {};

TEST_P(TrayHostWatchCases, ChoosesTheTray)
{
    auto const& c = GetParam();
    TrayHostWatch watch;
    std::string asks;
    for (auto const& news : c.news)
        asks += feed(watch, news);
    EXPECT_EQ(asks, c.asks);
    EXPECT_EQ(watch.wanted(), c.wanted);
}

INSTANTIATE_TEST_SUITE_P(Policy, TrayHostWatchCases, testing::ValuesIn(kWatchCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(TrayHostWatch, RemembersTheWatchersOwner)
{
    TrayHostWatch watch;
    (void)watch.watcher_appeared(":1.7");
    EXPECT_EQ(watch.watcher(), ":1.7");
    watch.watcher_gone();
    EXPECT_EQ(watch.watcher(), "");
}

} // namespace
