#include "shell/updater/body_budget.h"
#include "shell/updater/progress_coalescer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace shell::updater;
using namespace std::chrono_literals;

struct BudgetCase {
    char const* name;
    std::optional<std::uint64_t> declared;
    std::vector<std::uint64_t> pieces;
    int refused_at;           // the piece that fails, -1: none; -2: the declaration
    char const* reason = "";  // a part of the failure
};

BudgetCase const kBudgetCases[] = {
    {"exactly_the_ceiling", std::nullopt, {60, 40}, -1},
    {"undeclared_past_the_ceiling", std::nullopt, {60, 40, 1, 1000}, 2, "past the 100 bytes it may have"},
    {"endless_stream", std::nullopt, {99, 1, 1, 1}, 2, "may have"},
    {"declared_and_kept", 50, {25, 25}, -1},
    {"past_its_declared_length", 50, {25, 25, 1}, 2, "past the 50 bytes it declared"},
    {"declared_above_the_ceiling", 101, {}, -2, "declares 101 bytes"},
    {"shorter_than_declared_is_the_transfer_s_business", 50, {10}, -1},
};

TEST(BodyBudgetTest, RefusesAtTheByteThatCrossesTheLine)
{
    for (auto const& c : kBudgetCases) {
        SCOPED_TRACE(c.name);
        BodyBudget budget(100);
        auto declared = budget.declare(c.declared);
        if (c.refused_at == -2) {
            ASSERT_FALSE(declared.ok());
            EXPECT_NE(declared.error().find(c.reason), std::string::npos) << declared.error();
            continue;
        }
        ASSERT_TRUE(declared.ok());
        int refused = -1;
        for (std::size_t i = 0; i < c.pieces.size() && refused < 0; ++i)
            if (auto taken = budget.take(c.pieces[i]); !taken) {
                refused = static_cast<int>(i);
                EXPECT_NE(taken.error().find(c.reason), std::string::npos) << taken.error();
            }
        EXPECT_EQ(refused, c.refused_at);
    }
}

TEST(BodyBudgetTest, TheDescriptionLimitIsOneMebibyteOfText)
{
    BodyBudget budget(kDescriptionCeiling);
    EXPECT_TRUE(budget.take(kDescriptionCeiling).ok());
    EXPECT_FALSE(budget.take(1).ok());
}

struct Reports {
    int count = 0;
    std::uint64_t bytes = 0;
};

// Feeds `pieces` pieces of `size` bytes, one every `gap`, and gathers what is reported.
Reports feed(std::uint64_t pieces, std::uint64_t size, std::chrono::microseconds gap)
{
    auto const start = ProgressCoalescer::Clock::time_point{};
    ProgressCoalescer coalescer(start);
    Reports reports;
    auto count = [&](std::optional<std::uint64_t> due) {
        if (due) {
            ++reports.count;
            reports.bytes += *due;
        }
    };
    for (std::uint64_t i = 1; i <= pieces; ++i)
        count(coalescer.add(size, start + gap * static_cast<long>(i)));
    count(coalescer.flush());
    return reports;
}

TEST(ProgressCoalescerTest, ReportsAtMostOncePerSixtyFourKibibytesAndPerFiftyMilliseconds)
{
    struct Case {
        char const* name;
        std::uint64_t pieces, size;
        std::chrono::microseconds gap;
        int most_reports;
    };
    Case const cases[] = {
        // 4 MiB in one-byte pieces within a second: bound by the time (20 per second).
        {"one_byte_pieces_fast", 4u << 20, 1, 0us + 0us, 2},
        {"one_byte_pieces_over_two_seconds", 1u << 20, 1, 2us, 2 * 20 + 1},
        // Large pieces slowly: bound by the bytes (one report per 64 KiB at most).
        {"slow_small_pieces", 1000, 100, 100ms, 100 * 1000 / 65536 + 1},
        {"large_pieces_slowly", 100, 1u << 20, 100ms, 100},
        {"a_single_piece", 1, 10, 1ms, 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto reports = feed(c.pieces, c.size, c.gap);
        EXPECT_EQ(reports.bytes, c.pieces * c.size) << "every byte is reported once";
        EXPECT_LE(reports.count, c.most_reports);
        EXPECT_GE(reports.count, 1);
    }
}

TEST(ProgressCoalescerTest, NothingLeftNothingFlushed)
{
    ProgressCoalescer coalescer(ProgressCoalescer::Clock::now());
    EXPECT_FALSE(coalescer.flush());
}

} // namespace
