/*
 * Checks shell::ToastHandle, which settles once, with the first report or failure; each later
 * report or fail returns false and changes nothing. wait returns the settled result, the same on
 * every call. A when_settled callback runs once, at settlement, or at once if the handle has
 * already settled.
 */
#include "shell/core/notifier.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Kind = shell::ToastOutcome::Kind;

TEST(ToastHandle, WaiterOnAnotherThreadGetsTheFirstOutcomeOnly)
{
    auto handle = std::make_shared<shell::ToastHandle>();
    std::optional<shell::Result<shell::ToastOutcome>> seen;
    // The waiter may reach wait before or after the report, and gets Activated either way.
    std::thread waiter([&] { seen.emplace(handle->wait()); });

    EXPECT_TRUE(handle->report({Kind::Activated, "default"}));
    EXPECT_FALSE(handle->report({Kind::Dismissed, "expired"}));
    EXPECT_FALSE(handle->fail("server went away"));
    waiter.join();

    ASSERT_TRUE(seen && seen->ok());
    EXPECT_EQ(seen->value().kind, Kind::Activated);
    EXPECT_EQ(handle->wait().value().kind, Kind::Activated) << "a later wait sees the same";
}

TEST(ToastHandle, ACallbackRunsOnceWithTheFirstReportOrAtOnceWhenItCame)
{
    std::vector<Kind> seen;
    auto record = [&](shell::Result<shell::ToastOutcome> const& result) {
        seen.push_back(result.value().kind);
    };
    shell::ToastHandle pending;
    pending.when_settled(record);
    EXPECT_TRUE(seen.empty());
    pending.report({Kind::Dismissed, "expired"});
    pending.report({Kind::Activated, "default"});
    EXPECT_EQ(seen, std::vector<Kind>{Kind::Dismissed});

    shell::ToastHandle settled;
    settled.report({Kind::Activated, "default"});
    settled.when_settled(record);
    EXPECT_EQ(seen, (std::vector<Kind>{Kind::Dismissed, Kind::Activated}));
}

TEST(ToastHandle, FailureCarriesTheResponseErrorText)
{
    shell::ToastHandle handle;
    EXPECT_TRUE(handle.fail("the notification server went away"));
    EXPECT_FALSE(handle.report({Kind::Activated, "default"}));
    auto result = handle.wait();
    ASSERT_FALSE(result.ok());
    // A failure's text is prefixed with "failed to get notification response: ".
    EXPECT_EQ(result.error(),
              "failed to get notification response: the notification server went away");
}

} // namespace
