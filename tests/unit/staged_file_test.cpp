/*
 * Checks shell::StagedFile, which writes to a target path in steps that each carry a ticket from
 * take_ticket. After each write the target holds everything written so far, and writes land in
 * ticket order. A failed write leaves the file as it was, while later tickets still go through.
 */
#include "shell/platform/staged_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch folder per test, removed with its contents at the end. names lists what is in it, so
// tests can see that no other file is left beside the target.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("kv-staged-" + std::to_string(::getpid()) + "-"
                                                 + testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    std::string read(char const* name) const
    {
        std::ifstream in(path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (auto const& entry : fs::directory_iterator(path))
            all.push_back(entry.path().filename());
        return all;
    }
};

TEST(StagedFile, EachWriteLeavesTheWholeFileSoFar)
{
    struct Case {
        char const* name;
        bool append;
        char const* old;       // null: no file before
        char const* expected;
    };
    Case const cases[] = {
        {"new_file", false, nullptr, "onetwo"},
        {"replaces_old_contents", false, "old", "onetwo"},
        {"appends_to_old_contents", true, "old", "oldonetwo"},
        {"append_to_no_file", true, nullptr, "onetwo"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        auto const target = (folder.path / "f.txt").string();
        if (c.old)
            std::ofstream(target) << c.old;
        // Opened for appending, the file keeps what it already held. Otherwise it starts over even
        // when an old file exists, so replaces_old_contents expects "onetwo", not "oldonetwo".
        shell::StagedFile file(target, c.append);
        ASSERT_TRUE(file.write(file.take_ticket(), "one"));
        ASSERT_TRUE(file.write(file.take_ticket(), "two"));
        EXPECT_EQ(folder.read("f.txt"), c.expected);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"f.txt"});
    }
}

TEST(StagedFile, WritesLandInTicketOrderWhateverThreadRunsThem)
{
    Folder folder;
    shell::StagedFile file((folder.path / "f.txt").string(), false);
    std::vector<std::uint64_t> tickets;
    for (int i = 0; i < 6; ++i)
        tickets.push_back(file.take_ticket());
    std::vector<std::thread> threads;
    // Threads start with the last ticket first, so a result of "012345" shows that the order
    // follows the tickets, not the order in which threads run.
    for (int i = 5; i >= 0; --i)   // started last ticket first
        threads.emplace_back([&, i] { ASSERT_TRUE(file.write(tickets[i], std::to_string(i))); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(folder.read("f.txt"), "012345");
}

TEST(StagedFile, AFailedWriteKeepsWhatWasThere)
{
    Folder folder;
    auto const target = (folder.path / "f.txt").string();
    shell::StagedFile file(target, false);
    ASSERT_TRUE(file.write(file.take_ticket(), "kept"));
    // A write of kMaxBytes after "kept" is refused and the file keeps "kept". The next ticket
    // still appends after it.
    std::string const too_much(shell::StagedFile::kMaxBytes, 'x');
    EXPECT_FALSE(file.write(file.take_ticket(), too_much));
    EXPECT_EQ(folder.read("f.txt"), "kept");
    ASSERT_TRUE(file.write(file.take_ticket(), "!"));
    EXPECT_EQ(folder.read("f.txt"), "kept!");

    // The parent folder does not exist, so the write fails.
    shell::StagedFile nowhere((folder.path / "missing" / "f.txt").string(), false);
    EXPECT_FALSE(nowhere.write(nowhere.take_ticket(), "x"));
}

} // namespace
