/*
 * Tests text operations on slash-separated paths and how known folders are found from a set of
 * session inputs. The path_text functions work on the text alone: normalise collapses repeated
 * slashes, "." and ".." lexically, while folder_part, last_component and extension work on the raw
 * text. base_folder_by_word turns a word into a BaseFolder, and known_folder builds its path from
 * FolderSources using the XDG defaults, refusing folders the session does not have.
 */
#include "shell/core/known_folders.h"
#include "shell/core/path_arithmetic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace pt = shell::path_text;

struct TextCase {
    char const* path;
    char const* normalised;
    char const* folder;
    char const* last;
    char const* extension;
    bool absolute;
};

// folder_part keeps "." and ".." unresolved, so "/a/./b/../c" gives "/a/./b/..", and it keeps
// doubled leading slashes ("//a"). normalise drops ".." above the root ("/../../x" becomes "/x")
// but keeps it in relative paths ("../../b"), and empty text becomes ".". extension is empty for a
// name with a leading dot or a trailing dot.
TextCase const kTextCases[] = {
    {"/a/b/c.txt", "/a/b/c.txt", "/a/b", "c.txt", "txt", true},
    {"a/b", "a/b", "a", "b", "", false},
    {"a", "a", ".", "a", "", false},
    {"", ".", ".", "", "", false},
    {"/", "/", "/", "", "", true},
    {"//a//b//", "/a/b", "//a", "b", "", true},
    {"/a/./b/../c", "/a/c", "/a/./b/..", "c", "", true},
    {"/../../x", "/x", "/../..", "x", "", true},
    {"../a/../../b", "../../b", "../a/../..", "b", "", false},
    {"./", ".", ".", ".", "", false},
    {"/a/archive.tar.gz", "/a/archive.tar.gz", "/a", "archive.tar.gz", "gz", true},
    {"/home/u/.profile", "/home/u/.profile", "/home/u", ".profile", "", true},
    {"/a/name.", "/a/name.", "/a", "name.", "", true},
    {"/사진/그림.png", "/사진/그림.png", "/사진", "그림.png", "png", true},
    {"/a/b/", "/a/b", "/a", "b", "", true},
    {"/a", "/a", "/", "a", "", true},
};

TEST(PathArithmetic, TextQueries)
{
    for (auto const& c : kTextCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pt::normalise(c.path), c.normalised);
        EXPECT_EQ(pt::folder_part(c.path), c.folder);
        EXPECT_EQ(pt::last_component(c.path), c.last);
        EXPECT_EQ(pt::extension(c.path), c.extension);
        EXPECT_EQ(pt::is_absolute(c.path), c.absolute);
    }
}

// A suffix is cut only if something is left: ".txt" minus ".txt" would be empty, so the name stays
// whole. A trailing slash is dropped first, so "b.txt/" minus "txt" gives "b.".
TEST(PathArithmetic, LastComponentCutsASuffixOnlyWhenSomethingIsLeft)
{
    EXPECT_EQ(pt::last_component("/a/b.txt", ".txt"), "b");
    EXPECT_EQ(pt::last_component("/a/.txt", ".txt"), ".txt");
    EXPECT_EQ(pt::last_component("/a/b.txt", ".png"), "b.txt");
    EXPECT_EQ(pt::last_component("/a/b.txt/", "txt"), "b.");
}

struct ListCase {
    std::vector<std::string> parts;
    char const* joined;
    char const* resolved;   // against /work
};

// join drops empty parts and normalises the result. A later absolute part does not restart join
// ("a", "/b", "c" gives "a/b/c") but does restart resolve ("/b/c"). In resolve, relative results
// start from /work, and ".." stops at "/".
ListCase const kListCases[] = {
    {{"a", "b", "c"}, "a/b/c", "/work/a/b/c"},
    {{"/a", "b/", "../c"}, "/a/c", "/a/c"},
    {{"a", "/b", "c"}, "a/b/c", "/b/c"},
    {{}, ".", "/work"},
    {{"", ""}, ".", "/work"},
    {{"/x", "", "y"}, "/x/y", "/x/y"},
    {{"..", "..", "z"}, "../../z", "/z"},
    {{"/a", "/b/../../.."}, "/", "/"},
};

TEST(PathArithmetic, JoinAndResolve)
{
    for (auto const& c : kListCases) {
        SCOPED_TRACE(c.joined);
        EXPECT_EQ(pt::join(c.parts), c.joined);
        EXPECT_EQ(pt::resolve(c.parts, "/work"), c.resolved);
    }
}

// Only home, temp, the identifier and a Downloads user folder are set, so every other folder
// either comes from a default under home or is absent.
shell::FolderSources sources()
{
    shell::FolderSources s;
    s.home = "/home/u";
    s.temp = "/tmp";
    s.identifier = "org.example.app";
    s.user_folders[shell::BaseFolder::Downloads] = "/home/u/Fetched";
    return s;
}

struct FolderCase {
    char const* word;
    char const* expected;   // null: the session has no such folder
};

TEST(KnownFolders, DefaultsFollowTheXdgRules)
{
    // Each app_ word adds the identifier to its base folder. data and local give the same path,
    // and logs lands in .local/state. pictures has no user folder set and runtime has no
    // runtime_dir; resources and app get nothing from these sources. All four must fail.
    FolderCase const cases[] = {
        {"home", "/home/u"},
        {"config", "/home/u/.config"},
        {"app_config", "/home/u/.config/org.example.app"},
        {"data", "/home/u/.local/share"},
        {"local", "/home/u/.local/share"},
        {"app_data", "/home/u/.local/share/org.example.app"},
        {"app_local", "/home/u/.local/share/org.example.app"},
        {"cache", "/home/u/.cache"},
        {"app_cache", "/home/u/.cache/org.example.app"},
        {"logs", "/home/u/.local/state"},
        {"app_logs", "/home/u/.local/state/org.example.app"},
        {"executables", "/home/u/.local/bin"},
        {"fonts", "/home/u/.local/share/fonts"},
        {"temp", "/tmp"},
        {"downloads", "/home/u/Fetched"},
        {"pictures", nullptr},
        {"runtime", nullptr},
        {"resources", nullptr},
        {"app", nullptr},
    };
    auto const s = sources();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.word);
        auto folder = shell::base_folder_by_word(c.word);
        ASSERT_TRUE(folder);
        auto path = shell::known_folder(*folder, s);
        if (c.expected) {
            ASSERT_TRUE(path) << path.error();
            EXPECT_EQ(*path, c.expected);
        } else {
            EXPECT_FALSE(path);
        }
    }
}

// An absolute config_home is used as given, with its trailing slash dropped before the identifier
// is added. The relative cache_home is ignored, so Cache falls back to ~/.cache. runtime_dir
// supplies Runtime, and an unknown word yields no BaseFolder.
TEST(KnownFolders, AbsoluteVariablesWinRelativeOnesAreIgnored)
{
    auto s = sources();
    s.config_home = "/elsewhere/conf/";
    s.cache_home = "relative/cache";
    s.runtime_dir = "/run/user/1000";
    EXPECT_EQ(shell::known_folder(shell::BaseFolder::AppConfig, s).value(),
              "/elsewhere/conf/org.example.app");
    EXPECT_EQ(shell::known_folder(shell::BaseFolder::Cache, s).value(), "/home/u/.cache");
    EXPECT_EQ(shell::known_folder(shell::BaseFolder::Runtime, s).value(), "/run/user/1000");
    EXPECT_FALSE(shell::base_folder_by_word("nowhere"));
}

} // namespace
