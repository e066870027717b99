/*
 * Exercises the event listener registry and the code around it: choosing listeners by event name
 * and source window, selecting and removing a page's listeners, reading listen arguments, building
 * the delivery script, and the per-page and payload limits. A listener is added with its event
 * name, target, the page that registered it and a handler number, and add returns an id.
 * reached_by picks listeners by name and source, by_page groups them by registering page, and
 * delivery_script turns one page's group into a single script.
 */
#include "shell/core/event_listeners.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using shell::EventListeners;
using shell::ListenTarget;

struct ReachCase {
    char const* name;
    char const* event;
    std::optional<std::string_view> source;
    std::vector<std::int64_t> handlers;  // reached, in registration order
};

// The listeners are: any target (handler 1), target main (2), target other (3), and one on the
// focus event (4). An event sent to all reaches every listener of its name. One sent from a window
// reaches the any-target listeners and those targeting that window.
const ReachCase kReachCases[] = {
    {"sent_to_all_reaches_every_listener", "notification-clicked", std::nullopt, {1, 2, 3}},
    {"from_main_reaches_any_and_main", "notification-clicked", "main", {1, 2}},
    {"from_other_window_reaches_any_and_that_window", "notification-clicked", "other", {1, 3}},
    {"other_event_reaches_nobody", "notification-closed", std::nullopt, {}},
    {"names_are_exact", "Notification-clicked", std::nullopt, {}},
    {"focus_event_has_its_own_listener", "kv/window-focus", "main", {4}},
};

class EventReachTest : public testing::TestWithParam<ReachCase> {};

TEST_P(EventReachTest, ChoosesTheListenersByNameAndSource)
{
    EventListeners listeners;
    listeners.add("notification-clicked", ListenTarget{}, "main", 1);
    listeners.add("notification-clicked", ListenTarget{"main"}, "main", 2);
    listeners.add("notification-clicked", ListenTarget{"other"}, "main", 3);
    listeners.add("kv/window-focus", ListenTarget{}, "main", 4);

    std::vector<std::int64_t> handlers;
    for (auto const& listener : listeners.reached_by(GetParam().event, GetParam().source))
        handlers.push_back(listener.handler);
    EXPECT_EQ(handlers, GetParam().handlers);
}

INSTANTIATE_TEST_SUITE_P(All, EventReachTest, testing::ValuesIn(kReachCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(EventListeners, SentToOneWindowReachesOnlyThatWindowsPage)
{
    EventListeners listeners;
    listeners.add("e", ListenTarget{}, "main", 1);
    listeners.add("e", ListenTarget{"main"}, "main", 2);
    listeners.add("e", ListenTarget{"other"}, "main", 3);
    listeners.add("e", ListenTarget{}, "other", 4);

    // in_window selects by the page that registered a listener, not by its target. Handler 3
    // targets other but was added from main, so it is included; handler 4 was added from other, so
    // it is not.
    std::vector<std::int64_t> handlers;
    for (auto const& listener : listeners.in_window("e", "main"))
        handlers.push_back(listener.handler);
    EXPECT_EQ(handlers, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(listeners.in_window("e", "nowhere").empty());
}

TEST(EventListeners, RemovesOnlyTheNamedListenerOfThatPage)
{
    EventListeners listeners;
    // Ids differ even for the same event, target and page.
    auto const first = listeners.add("e", ListenTarget{}, "main", 1);
    auto const second = listeners.add("e", ListenTarget{}, "main", 2);
    EXPECT_NE(first, second);
    // Removal needs the event name, id and page all to match, and removing the same id a second
    // time finds nothing.
    EXPECT_FALSE(listeners.remove("other-event", first, "main"));
    EXPECT_FALSE(listeners.remove("e", first, "another-window"));
    EXPECT_TRUE(listeners.remove("e", first, "main"));
    EXPECT_FALSE(listeners.remove("e", first, "main"));
    auto const left = listeners.reached_by("e", std::nullopt);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, second);

    // remove_window drops every listener that page registered.
    listeners.remove_window("main");
    EXPECT_TRUE(listeners.reached_by("e", std::nullopt).empty());
}

struct ListenArgsCase {
    char const* name;
    char const* args;
    bool accepted;
    char const* error_part;
};

// A name of exactly kMaxEventNameBytes bytes must be accepted, and one byte more refused.
std::string const kLongestName =
    R"({"event":")" + std::string(shell::kMaxEventNameBytes, 'e') + R"(","handler":1})";
std::string const kTooLongName =
    R"({"event":")" + std::string(shell::kMaxEventNameBytes + 1, 'e') + R"(","handler":1})";

// Names are refused when empty or holding script punctuation. A missing target means any, a window
// target needs a label, and a handler given as text is refused.
const ListenArgsCase kListenArgsCases[] = {
    {"any_target", R"({"event":"notification-clicked","target":{"kind":"any"},"handler":3})",
     true, ""},
    {"window_target", R"({"event":"kv/window-focus","target":{"kind":"window","label":"main"},
      "handler":4})", true, ""},
    {"no_target_means_any", R"({"event":"e","handler":1})", true, ""},
    {"missing_event", R"({"handler":1})", false, "missing required key event"},
    {"script_in_name", R"({"event":"a');alert(1);('","handler":1})", false, "event names"},
    {"empty_name", R"({"event":"","handler":1})", false, "event names"},
    {"unknown_target", R"({"event":"e","target":{"kind":"webview"},"handler":1})", false,
     "unknown target kind webview"},
    {"window_without_label", R"({"event":"e","target":{"kind":"window"},"handler":1})", false,
     "missing required key label"},
    {"handler_text", R"({"event":"e","handler":"1"})", false, "found a string"},
    {"longest_name", kLongestName.c_str(), true, ""},
    {"name_too_long", kTooLongName.c_str(), false, "event names are at most 256 bytes"},
};

class ListenArgsTest : public testing::TestWithParam<ListenArgsCase> {};

TEST_P(ListenArgsTest, ReadsOrRefuses)
{
    // The command name passed in appears in the error's invalid args prefix.
    auto request =
        shell::read_listen_request(nlohmann::json::parse(GetParam().args), "kv/event/listen");
    EXPECT_EQ(request.ok(), GetParam().accepted);
    if (!request.ok()) {
        EXPECT_TRUE(request.error().starts_with("invalid args `")) << request.error();
        EXPECT_NE(request.error().find(GetParam().error_part), std::string::npos)
            << request.error();
    }
}

INSTANTIATE_TEST_SUITE_P(All, ListenArgsTest, testing::ValuesIn(kListenArgsCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(ListenArgs, WindowTargetKeepsItsLabel)
{
    auto request = shell::read_listen_request(
        nlohmann::json::parse(R"({"event":"e","target":{"kind":"window","label":"main"},
                                 "handler":9})"),
        "kv/event/listen");
    ASSERT_TRUE(request.ok()) << request.error();
    EXPECT_EQ(request->target.window_label, std::optional<std::string>("main"));
    EXPECT_EQ(request->handler, 9);
}

TEST(DeliveryScript, CarriesThePayloadAsALiteral)
{
    // This listener has id 7, page main and handler 12. The script lists each listener as
    // [handler, id], hence [[12,7]], and returns quietly when the page has no shell object.
    std::vector<shell::EventListener> const listeners{{7, "notification-clicked", {}, "main", 12}};
    EXPECT_EQ(shell::delivery_script("notification-clicked", listeners, "42"),
              "(function () { const shell = window.__KELVO_SHELL__; if (!shell) return; "
              R"(const event = "notification-clicked"; const payload = 42; )"
              "for (const [handler, id] of [[12,7]]) shell.__deliver(handler, { event, id, "
              "payload }); })();");
    // event_payload_text turns the string into a JSON string literal. Its quotes are escaped, so
    // the inserted text stays inside the literal.
    auto const quoted = shell::delivery_script(
        "e", listeners, shell::event_payload_text("\");alert(1);(\""));
    EXPECT_NE(quoted.find(R"(const payload = "\");alert(1);(\"";)"), std::string::npos) << quoted;
}

// However many listeners a page holds, an event costs it one script with the payload once.
TEST(DeliveryScript, OneScriptPerPageWithThePayloadOnce)
{
    shell::EventListeners listeners;
    // handler % 3 is zero for multiples of 3, so 100 listeners belong to other and 200 to main.
    for (std::int64_t handler = 1; handler <= 300; ++handler)
        listeners.add("big", ListenTarget{}, handler % 3 ? "main" : "other", handler);
    auto const pages = shell::by_page(listeners.reached_by("big", std::nullopt));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages.at("main").size(), 200u);
    EXPECT_EQ(pages.at("other").size(), 100u);

    std::string const payload = shell::event_payload_text(std::string(4096, 'x'));
    auto const script = shell::delivery_script("big", pages.at("main"), payload);
    // The payload's first and last positions match, so it appears exactly once.
    EXPECT_EQ(script.find(payload), script.rfind(payload));
    // Beyond the payload, the script may spend under 16 bytes per listener on average.
    EXPECT_LT(script.size(), payload.size() + 200 * 16);
    // Handler 3 belongs to other, so main's list runs from [2,2] straight to [4,4].
    EXPECT_NE(script.find("[2,2],[4,4]"), std::string::npos) << script.substr(0, 300);
}

TEST(EventLimits, APageHoldsABoundedNumberOfListeners)
{
    shell::EventListeners listeners;
    // may_add is checked before each add and passes for the first kMaxListenersPerPage listeners,
    // which the error text gives as 256.
    for (std::size_t i = 0; i < shell::kMaxListenersPerPage; ++i) {
        ASSERT_TRUE(listeners.may_add("main").ok()) << i;
        listeners.add("e", ListenTarget{}, "main", std::int64_t(i));
    }
    auto refused = listeners.may_add("main");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "too many listeners: a page may hold at most 256");
    // The limit is per page, so another page may still add.
    EXPECT_TRUE(listeners.may_add("other").ok());

    // A listener that goes makes room for another.
    listeners.remove("e", 1, "main");
    EXPECT_TRUE(listeners.may_add("main").ok());
}

TEST(EventLimits, APayloadIsBounded)
{
    // A payload of exactly kMaxEventPayloadBytes passes. One byte more gives the error with both
    // counts, 65537 against 65536.
    std::string const at_limit(shell::kMaxEventPayloadBytes, 'x');
    EXPECT_TRUE(shell::check_event_payload("kv/event/broadcast", at_limit).ok());
    auto refused = shell::check_event_payload("kv/event/broadcast", at_limit + "x");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "invalid args `payload` for command `kv/event/broadcast`: its JSON "
                               "text is 65537 bytes, more than the 65536 an event may carry");
}

} // namespace
