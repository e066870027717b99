#include "shell/updater/package_install.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace shell::updater;

std::string read(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class InstallTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("kelvo-install-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        m_exe = m_dir / "kelvo-messenger";
        std::ofstream(m_exe, std::ios::binary) << "old program";
        fs::permissions(m_exe, fs::perms(0751));
        m_staged = m_dir / ".kelvo-messenger.update-x";
        std::ofstream(m_staged, std::ios::binary) << "new program";
        fs::permissions(m_staged, fs::perms(0600));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir, m_exe, m_staged;
};

TEST_F(InstallTest, RenamesOverTheExecutableWithItsMode)
{
    {
        StagedPackage package(m_staged);
        auto installed = install_package(package, m_exe);
        ASSERT_TRUE(installed.ok()) << installed.error();
    }
    EXPECT_EQ(read(m_exe), "new program");
    struct stat info {};
    ASSERT_EQ(::stat(m_exe.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    // Installed means moved, not copied: nothing is left beside it.
    EXPECT_FALSE(fs::exists(m_staged));
}

TEST_F(InstallTest, AFailureLeavesTheExecutableAndTheOwnerRemovesTheFile)
{
    // A non-empty folder in the executable's place cannot be renamed over.
    fs::path const blocked = m_dir / "blocked";
    fs::create_directories(blocked / "inside");
    {
        StagedPackage package(m_staged);
        EXPECT_FALSE(install_package(package, blocked).ok());
        EXPECT_FALSE(install_package(package, m_dir / "missing" / "kelvo-messenger").ok());
        EXPECT_TRUE(fs::exists(m_staged));
    }
    EXPECT_FALSE(fs::exists(m_staged));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_EQ(read(m_exe), "old program");
}

TEST(RunningExecutableTest, IsThisProgram)
{
    auto path = running_executable();
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(fs::path(*path).filename(), "kelvo-unit-tests");
}

} // namespace
