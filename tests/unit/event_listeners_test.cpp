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

    std::vector<std::int64_t> handlers;
    for (auto const& listener : listeners.in_window("e", "main"))
        handlers.push_back(listener.handler);
    EXPECT_EQ(handlers, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(listeners.in_window("e", "nowhere").empty());
}

TEST(EventListeners, RemovesOnlyTheNamedListenerOfThatPage)
{
    EventListeners listeners;
    auto const first = listeners.add("e", ListenTarget{}, "main", 1);
    auto const second = listeners.add("e", ListenTarget{}, "main", 2);
    EXPECT_NE(first, second);
    EXPECT_FALSE(listeners.remove("other-event", first, "main"));
    EXPECT_FALSE(listeners.remove("e", first, "another-window"));
    EXPECT_TRUE(listeners.remove("e", first, "main"));
    EXPECT_FALSE(listeners.remove("e", first, "main"));
    auto const left = listeners.reached_by("e", std::nullopt);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, second);

    listeners.remove_window("main");
    EXPECT_TRUE(listeners.reached_by("e", std::nullopt).empty());
}

struct ListenArgsCase {
    char const* name;
    char const* args;
    bool accepted;
    char const* error_part;
};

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
};

class ListenArgsTest : public testing::TestWithParam<ListenArgsCase> {};

TEST_P(ListenArgsTest, ReadsOrRefuses)
{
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
    shell::EventListener listener{7, "notification-clicked", {}, "main", 12};
    EXPECT_EQ(shell::delivery_script(listener, 42),
              "window.__KELVO_SHELL__ && window.__KELVO_SHELL__.__deliver(12, "
              R"({"event":"notification-clicked","id":7,"payload":42});)");
    auto const quoted = shell::delivery_script(listener, "\");alert(1);(\"");
    EXPECT_NE(quoted.find(R"("payload":"\");alert(1);(\"")"), std::string::npos) << quoted;
}

} // namespace
