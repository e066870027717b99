/*
 * Tests two parts of the shell's file saving: FileScope, which records the paths a save dialog
 * answered and checks each write target against them, and replace_file_contents, which replaces a
 * file's bytes as a whole. The scope cases are table-driven: each row says how often a path was
 * allowed and whether one written path must pass, and any refusal must equal forbidden_path_error
 * for that exact string. Each replace test works in a fresh temporary folder and counts its
 * entries afterwards, so a leftover temporary file shows up as an extra entry. The last test
 * checks that finish_pending_writes waits for a PendingWrite still alive on another thread.
 */
#include "shell/platform/atomic_file.h"
#include "shell/core/file_scope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The only path ever allowed in the scope cases; several rows write near-misses of it, so check
// must match the exact string, not a prefix, a parent folder or a normalised form.
constexpr char kPicked[] = "/home/u/Downloads/report.pdf";

struct ScopeCase {
    char const* name;
    std::optional<char const*> picked;   // what the save dialog answered; none when cancelled
    // With picked empty the loop allows nothing however large this is, so cancelled_dialog ends up
    // like before_any_dialog.
    int dialogs;                         // how many times the user picked it
    // The path handed to check after the dialogs.
    char const* written;
    // Whether check must succeed for written.
    bool allowed;
};

// Only picked_path and picked_twice_still_one_path expect success: allowing the same path twice
// changes nothing, and dot, dot-dot, doubled-slash, trailing-slash, relative and empty forms of
// the picked path are all refused.
ScopeCase const kScopeCases[] = {
    {"before_any_dialog", std::nullopt, 0, kPicked, false},
    {"picked_path", kPicked, 1, kPicked, true},
    {"picked_twice_still_one_path", kPicked, 2, kPicked, true},
    {"another_path", kPicked, 1, "/home/u/Downloads/other.pdf", false},
    {"name_prefix_trick", kPicked, 1, "/home/u/Downloads/report.pdf.evil", false},
    {"folder_of_the_picked_file", kPicked, 1, "/home/u/Downloads", false},
    {"relative_path", kPicked, 1, "report.pdf", false},
    {"relative_with_folders", kPicked, 1, "home/u/Downloads/report.pdf", false},
    {"dot_dot_back_to_it", kPicked, 1, "/home/u/Downloads/x/../report.pdf", false},
    {"dot_dot_escape", kPicked, 1, "/home/u/Downloads/../../../etc/passwd", false},
    {"dot_component", kPicked, 1, "/home/u/./Downloads/report.pdf", false},
    {"double_slash", kPicked, 1, "/home/u//Downloads/report.pdf", false},
    {"trailing_slash", kPicked, 1, "/home/u/Downloads/report.pdf/", false},
    {"empty_path", kPicked, 1, "", false},
    {"cancelled_dialog", std::nullopt, 1, kPicked, false},
};

class FileScopeTest : public testing::TestWithParam<ScopeCase> {};

TEST_P(FileScopeTest, AllowsExactlyThePickedPath)
{
    // Each instance gets a fresh scope, so no allowance carries over from another row.
    auto const& c = GetParam();
    shell::FileScope scope;
    for (int i = 0; i < c.dialogs; ++i)
        if (c.picked)
            scope.allow(*c.picked);
    auto result = scope.check(c.written);
    EXPECT_EQ(result.ok(), c.allowed);
    // A refusal must carry the error built from the written string exactly as passed, not from a
    // resolved form of it.
    if (!c.allowed) {
        EXPECT_EQ(result.error(), shell::forbidden_path_error(c.written));
    }
}

// The row's name becomes the instance's test name, so names must stay letters, digits and
// underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(All, FileScopeTest, testing::ValuesIn(kScopeCases),
                         [](auto const& info) { return std::string(info.param.name); });

// Allowing a second path must not drop the first one.
TEST(FileScopeTest, KeepsEveryPickedPathForTheRun)
{
    shell::FileScope scope;
    scope.allow("/tmp/a.txt");
    scope.allow("/tmp/b.txt");
    EXPECT_TRUE(scope.allows("/tmp/a.txt"));
    EXPECT_TRUE(scope.allows("/tmp/b.txt"));
}

std::string contents_of(fs::path const& path)
{
    // Binary mode keeps the bytes exactly as stored; a missing file yields an empty string, since
    // the failed stream gives an empty range.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplaceFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so it needs the writable buffer from data() rather
        // than a temporary string.
        std::string pattern = (fs::temp_directory_path() / "kv-replace-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        // One test takes write permission off the folder; restoring it first lets remove_all
        // delete the entries inside.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }
    // Counts only the folder's direct entries, which is how the tests notice a stray temporary
    // file.
    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder),
                                                       fs::directory_iterator()));
    }

    fs::path m_folder;
};

TEST_F(ReplaceFileTest, WritesExactlyTheBytesAndLeavesNoTemporaryFile)
{
    // The explicit length of 12 keeps the leading NUL byte, which a plain C-string constructor
    // would stop at.
    std::string bytes("\x00\x01\xff binary\r\n", 12);
    auto target = m_folder / "report.bin";
    ASSERT_TRUE(shell::replace_file_contents(target.string(), bytes).ok());
    EXPECT_EQ(contents_of(target), bytes);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFileTest, ReplacesALongerFileWhole)
{
    auto target = m_folder / "report.txt";
    // The old text is longer than the new one, so any stale tail left behind would show up in the
    // comparison.
    std::ofstream(target) << "an older and much longer text";
    ASSERT_TRUE(shell::replace_file_contents(target.string(), "new").ok());
    EXPECT_EQ(contents_of(target), "new");
}

TEST_F(ReplaceFileTest, WritesAnEmptyFile)
{
    auto target = m_folder / "empty";
    ASSERT_TRUE(shell::replace_file_contents(target.string(), "").ok());
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(ReplaceFileTest, FailsIntoAMissingFolderWritingNothing)
{
    // The parent folder does not exist; zero entries afterwards means no temporary file was left
    // in m_folder either.
    auto result = shell::replace_file_contents((m_folder / "gone" / "a.txt").string(), "x");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(entries(), 0u);
}

// Runs write() in a child process that sees the folder read-only, also as the superuser (who
// writes through permission bits): a read-only bind mount in a mount namespace of the child's
// own, so nothing else sees it and it goes with the child. Answers whether write() succeeded,
// or nothing when the system gives the child no such namespace.
std::optional<bool> succeeds_in_read_only(fs::path const& folder, bool (*write)(fs::path const&))
{
    pid_t const child = fork();
    if (child == 0) {
        char const* path = folder.c_str();
        // Making every mount private first keeps the bind mount and its read-only remount from
        // spreading into the parent's namespace; each step runs only if the one before succeeded.
        bool const mounted = unshare(CLONE_NEWNS) == 0
            && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && mount(path, path, nullptr, MS_BIND, nullptr) == 0
            && mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        // Exit code 2 means the read-only setup failed, 0 that write() succeeded and 1 that it
        // failed; _exit skips the exit handlers and stream flushing copied from the parent.
        _exit(!mounted ? 2 : write(folder) ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait, a child ended by a signal, or a failed setup all answer
    // nothing rather than a result.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

TEST_F(ReplaceFileTest, FailsInAReadOnlyFolderKeepingTheOldFile)
{
    std::ofstream(m_folder / "keep.txt") << "old";
    auto replace = [](fs::path const& folder) {
        return shell::replace_file_contents((folder / "keep.txt").string(), "new").ok();
    };
    // The superuser writes through permission bits, so taking away owner_write would prove
    // nothing; that case goes through the read-only mount instead.
    if (geteuid() == 0) {
        auto const replaced = succeeds_in_read_only(m_folder, replace);
        if (!replaced)
            GTEST_SKIP() << "no private mount namespace to make the folder read-only for the superuser";
        EXPECT_FALSE(*replaced);
    } else {
        fs::permissions(m_folder, fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(replace(m_folder));
    }
    // A failed replace must leave the old contents in place and no temporary file beside them.
    EXPECT_EQ(contents_of(m_folder / "keep.txt"), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(ReplaceFileTest, FailsWhenTheTargetIsAFolderLeavingNoTemporaryFile)
{
    fs::create_directory(m_folder / "sub");
    EXPECT_FALSE(shell::replace_file_contents((m_folder / "sub").string(), "x").ok());
    // The folder must still be a folder, and the single entry shows no temporary file was left.
    EXPECT_TRUE(fs::is_directory(m_folder / "sub"));
    EXPECT_EQ(entries(), 1u);
}

// A name the folder takes is a name that can be saved, however long.
TEST_F(ReplaceFileTest, SavesANameOfTheLongestLengthTheFolderTakes)
{
    // Each name must be saved under exactly that name, so the three files plus nothing else make
    // three entries at the end.
    for (std::size_t length : {231u, 232u, 255u}) {
        auto target = m_folder / std::string(length, 'n');
        ASSERT_TRUE(shell::replace_file_contents(target.string(), "x").ok()) << length;
        EXPECT_EQ(contents_of(target), "x");
    }
    EXPECT_EQ(entries(), 3u);
}

TEST_F(ReplaceFileTest, KeepsThePermissionsOfTheFileItReplaces)
{
    auto target = m_folder / "private.txt";
    std::ofstream(target) << "old";
    // Owner read and write only, set before replacing, so the new file must inherit these bits
    // rather than the defaults.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(shell::replace_file_contents(target.string(), "new").ok());
    EXPECT_EQ(contents_of(target), "new");
    // Masking with perms::all drops any bits of the status that are not permission bits before
    // comparing.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ReplaceFileTest, RefusesAFolderThatIsALinkWritingNothingThere)
{
    fs::create_directory(m_folder / "elsewhere");
    // picked is a symbolic link to elsewhere; the write through it must be refused, and elsewhere
    // must stay empty.
    fs::create_directory_symlink(m_folder / "elsewhere", m_folder / "picked");
    auto result = shell::replace_file_contents((m_folder / "picked" / "a.txt").string(), "x");
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(fs::is_empty(m_folder / "elsewhere"));
}

TEST(PendingWrites, TheProgramsEndWaitsForAWriteInProgress)
{
    std::atomic<bool> released{false};
    std::optional<shell::PendingWrite> write{std::in_place};
    // The PendingWrite is moved into the lambda, so the thread's callable holds the live one until
    // the thread finishes, after the 50 ms sleep and the store to released.
    std::thread writer([&released, write = std::move(*write)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
    });
    write.reset();  // the moved-from one stands for nothing
    // This may return only once the thread's PendingWrite is gone, which happens after released is
    // set; that ordering is what the following check relies on.
    shell::finish_pending_writes();
    EXPECT_TRUE(released);
    writer.join();
}

} // namespace
