// Bursts of work in slices: order kept, a slice ends on time, the weight ceiling holds.

#include "shell/core/sliced_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using shell::SlicedQueue;
using namespace std::chrono_literals;

TEST(SlicedQueue, RunsInOrderASliceAtATime)
{
    SlicedQueue queue(100);
    SlicedQueue::Clock::time_point clock{};
    auto const now = [&] { return clock; };
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(queue.push([&ran, &clock, i] { ran.push_back(i); clock += 4ms; }, 1));

    EXPECT_TRUE(queue.run_slice(10ms, now));  // 4, 8, 12 ms: three jobs, then the slice is over
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(queue.weight(), 2u);
    EXPECT_FALSE(queue.run_slice(10ms, now));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(queue.run_slice(10ms, now));  // nothing left: nothing runs
    EXPECT_EQ(ran.size(), 5u);

    // A job longer than the slice still runs alone.
    ASSERT_TRUE(queue.push([&] { clock += 1s; }, 1));
    ASSERT_TRUE(queue.push([&] { ran.push_back(9); }, 1));
    EXPECT_TRUE(queue.run_slice(10ms, now));
    EXPECT_EQ(ran.size(), 5u);
}

TEST(SlicedQueue, RefusesWhatWouldPassTheCeilingUnlessEmpty)
{
    SlicedQueue queue(10);
    int ran = 0;
    auto const job = [&] { ++ran; };
    EXPECT_TRUE(queue.push(job, 25));  // empty: one job of any size
    EXPECT_FALSE(queue.push(job, 0));  // already past the ceiling
    EXPECT_FALSE(queue.run_slice(1s));
    EXPECT_TRUE(queue.push(job, 6));
    EXPECT_TRUE(queue.push(job, 4));
    EXPECT_FALSE(queue.push(job, 1));
    EXPECT_FALSE(queue.push(job, SIZE_MAX));
    EXPECT_EQ(queue.weight(), 10u);

    // A job that throws is gone with its weight.
    SlicedQueue failing(10);
    ASSERT_TRUE(failing.push([] { throw std::runtime_error("no"); }, 7));
    EXPECT_THROW(failing.run_slice(1s), std::runtime_error);
    EXPECT_TRUE(failing.empty());
    EXPECT_EQ(failing.weight(), 0u);
}

} // namespace
