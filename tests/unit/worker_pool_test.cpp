#include "shell/core/worker_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Many jobs, each waiting for the one before it (as a file's writes wait for their turn):
// all run, in order, on no more threads than the limit.
TEST(WorkerPoolTest, JobsThatWaitTheirTurnAllRunOnAFewThreads)
{
    shell::WorkerPool pool(3);
    std::mutex mutex;
    std::condition_variable turn;
    int next = 0;
    std::vector<int> order;
    constexpr int kJobs = 200;
    for (int i = 0; i < kJobs; ++i)
        pool.run([&, i] {
            std::unique_lock lock(mutex);
            turn.wait(lock, [&] { return next == i; });
            order.push_back(i);
            ++next;
            turn.notify_all();
        });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(turn.wait_for(lock, std::chrono::seconds(30), [&] { return next == kJobs; }));
    }
    EXPECT_LE(pool.threads(), 3u);
    for (int i = 0; i < kJobs; ++i)
        ASSERT_EQ(order[i], i);
}

} // namespace
