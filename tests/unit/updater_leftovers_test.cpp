#include "shell/updater/package_download.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace shell::updater;

class LeftoversTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
                / ("kelvo-leftovers-" + std::to_string(::getpid()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        m_exe = m_dir / "kelvo-messenger";
        touch(m_exe);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static void touch(fs::path const& path) { std::ofstream(path, std::ios::binary) << "x"; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (auto const& entry : fs::directory_iterator(m_dir))
            found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path m_dir, m_exe;
};

// A download killed with the process leaves its file unlocked; one still running holds its
// lock, in this process or another, and stays; other names are not the updater's.
TEST_F(LeftoversTest, RemovesOnlyTheUnheldUpdateFilesOfThisExecutable)
{
    touch(m_dir / ".kelvo-messenger.update-dead01");
    touch(m_dir / ".kelvo-messenger.update-live01");
    touch(m_dir / ".other.update-dead02");
    touch(m_dir / "kelvo-messenger.update-dead03");
    fs::create_directory(m_dir / ".kelvo-messenger.update-folder");
    fs::create_symlink(m_exe, m_dir / ".kelvo-messenger.update-link01");
    int const live = ::open((m_dir / ".kelvo-messenger.update-live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    EXPECT_EQ(remove_leftover_packages(m_exe), 1);
    ::close(live);
    EXPECT_EQ(names(), (std::vector<std::string>{
                           ".kelvo-messenger.update-folder", ".kelvo-messenger.update-link01",
                           ".kelvo-messenger.update-live01", ".other.update-dead02",
                           "kelvo-messenger", "kelvo-messenger.update-dead03"}));
    EXPECT_TRUE(fs::exists(m_exe)) << "a link's target is never touched";
}

TEST_F(LeftoversTest, AStagedPackageHoldsItsFileUntilItGoes)
{
    auto const path = m_dir / ".kelvo-messenger.update-staged";
    touch(path);
    int const fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    {
        StagedPackage staged(path, fd);
        EXPECT_EQ(remove_leftover_packages(m_exe), 0);
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
