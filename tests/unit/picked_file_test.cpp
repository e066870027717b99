/*
 * Checks how files the user picked are read back and how a refused path is reported. Each test
 * builds what it needs inside its own temporary Folder. It then calls shell::read_picked_file, a
 * StagedFile opened for appending, or shell::forbidden_path_error, and compares the exact result
 * or the start of the error text.
 */
#include "shell/core/file_scope.h"
#include "shell/core/picked_file.h"
#include "shell/platform/staged_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A scratch folder made for one test and removed, with everything in it, when the test ends. The
// process id and the running test's name in its path keep runs and tests apart.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("kv-picked-" + std::to_string(::getpid()) + "-"
                                                 + testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    // Writes the contents in binary mode, so the bytes land unchanged. The stream closes at the
    // end of the statement, before the returned path is used.
    fs::path file(char const* name, std::string const& contents) const
    {
        std::ofstream(path / name, std::ios::binary) << contents;
        return path / name;
    }
};

// What the user picked may have been replaced since by anything at all; only a regular file
// at the path itself is read, and nothing there can make the read wait or run on.
TEST(PickedFile, OnlyTheRegularFileAtThePathItselfIsRead)
{
    Folder folder;
    auto const outside = folder.file("outside.txt", "secret");
    struct Case {
        char const* name;
        std::function<void(fs::path const&)> put;   // makes what lies at the picked path
        std::string expected;                       // the contents, or the start of the error
        bool read;
    };
    // With a limit of 64, the 65-byte file is the smallest one that is refused. Its error starts
    // with the path itself rather than "cannot read ", which is why its expected prefix is empty.
    Case const cases[] = {
        {"regular_file", [](fs::path const& p) { std::ofstream(p) << "picked"; }, "picked", true},
        {"link_to_a_file_outside", [&](fs::path const& p) { fs::create_symlink(outside, p); },
         "cannot read " , false},
        {"link_to_dev_zero", [](fs::path const& p) { fs::create_symlink("/dev/zero", p); },
         "cannot read ", false},
        {"fifo", [](fs::path const& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "cannot read ",
         false},
        {"folder", [](fs::path const& p) { fs::create_directory(p); }, "cannot read ", false},
        {"too_large", [](fs::path const& p) { std::ofstream(p) << std::string(65, 'x'); },
         "", false},
        {"missing", [](fs::path const&) {}, "cannot read ", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const picked = folder.path / c.name;
        c.put(picked);
        auto read = shell::read_picked_file(picked, 64);
        ASSERT_EQ(read.ok(), c.read) << (read ? *read : read.error());
        if (c.read)
            EXPECT_EQ(*read, c.expected);
        else
            EXPECT_EQ(read.error().rfind(c.expected + picked.string(), 0), 0u) << read.error();
    }
    // Read directly, /dev/zero is refused just as a link to it is, and here the full error text is
    // checked.
    EXPECT_EQ(shell::read_picked_file("/dev/zero", 64).error(), "cannot read /dev/zero: not a regular file");
    // With MissingFile::IsEmpty, a missing file reads as empty contents instead of failing.
    EXPECT_EQ(shell::read_picked_file((folder.path / "missing").string(), 64,
                                      shell::MissingFile::IsEmpty).value(), "");
}

TEST(PickedFile, AnAppendHandleReadsNoLinkInItsPlace)
{
    Folder folder;
    auto const outside = folder.file("outside.txt", "secret");
    auto const picked = folder.path / "picked.txt";
    fs::create_symlink(outside, picked);
    // The picked path is a symbolic link. Opened for appending, the write must fail and name the
    // link rather than add to the file it points at.
    shell::StagedFile file(picked, true);
    auto written = file.write(file.take_ticket(), "more");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("symbolic link"), std::string::npos) << written.error();
}

TEST(PickedFile, ARefusedPathIsShownWholeWithItsControlCharacters)
{
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL in the string. The error shows the NUL and the newline
    // as \x escapes and doubles the backslash.
    EXPECT_EQ(shell::forbidden_path_error("/tmp/a\0b\\c\n.txt"s),
              "Forbidden path: /tmp/a\\x00b\\\\c\\x0a.txt was not chosen in a save dialog");
}

} // namespace
