/*
 * Checks the path commands against expected answers and refusals. A table of text operations needs
 * no environment. A second table of well-known folders is resolved under a controlled set of XDG
 * variables. expect_answer compares either the whole JSON answer or only the start of the error.
 * ScopedEnvironment sets the variables before the fixture starts and restores them when the test
 * ends. In the folder table, "~" and "@" in an expected value are expanded to the real home folder
 * and the application's identifier before comparing.
 */
#include "host_fixture.h"

#include "shell/context/app_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

// The path set as a page calls it: the text arithmetic needs no display, and the well-known
// folders come from the session's XDG variables.
namespace {

using nlohmann::json;

// invalid("base_name", "path") gives "invalid args `path` for command `kv/path/base_name`: ", the
// prefix every refused argument shares.
std::string invalid(char const* command, char const* key)
{
    return std::string("invalid args `") + key + "` for command `kv/path/" + command + "`: ";
}

struct PathCase {
    char const* command;  // after "kv/path/"
    char const* args;
    json value;           // the answer when error is empty
    std::string error;    // the start of the answer's error
};

// Lets the test framework print a failing case as its command and arguments instead of raw bytes.
void PrintTo(PathCase const& c, std::ostream* out) { *out << c.command << ' ' << c.args; }

void expect_answer(shell::CommandReply const& reply, json const& value, std::string const& error)
{
    if (!error.empty()) {
        // rfind(error, 0) == 0 is a prefix test: only the start of the error is fixed, and the
        // details after it may vary.
        EXPECT_EQ(error_of(reply).rfind(error, 0), 0u) << error_of(reply);
        return;
    }
    // ASSERT stops the test first, so std::get below cannot throw on an error reply.
    ASSERT_TRUE(std::holds_alternative<json>(reply)) << error_of(reply);
    EXPECT_EQ(std::get<json>(reply), value);
}

class PathArithmeticTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathArithmeticTest, AnswersOrRefusesTheArguments)
{
    auto const& c = GetParam();
    HostFixture host;
    expect_answer(host.call(std::string("kv/path/") + c.command, c.args), c.value, c.error);
}

// Cases as expected: join_parts drops the empty part and folds "b/../c" to "c"; resolve_all
// restarts at the rooted "/base" and folds "y/../z" to "z"; normalise collapses "//", "." and
// "..", drops the trailing slash, and turns an empty path into ".".
PathCase const kPathCases[] = {
    {"base_name", R"({"path":"/a/b/report.tar.gz"})", "report.tar.gz", ""},
    {"base_name", R"({"path":"/a/b/report.txt","suffix":".txt"})", "report", ""},
    {"base_name", R"({"path":"/a/b/"})", "b", ""},
    {"base_name", R"({"path":"/a/b/report.txt","suffix":null})", "report.txt", ""},
    {"dir_part", R"({"path":"/a/b/c"})", "/a/b", ""},
    {"dir_part", R"({"path":"c"})", ".", ""},
    {"extension", R"({"path":"/a/그림.png"})", "png", ""},
    {"extension", R"({"path":"/a/.profile"})", "", ""},
    {"is_rooted", R"({"path":"/a"})", true, ""},
    {"is_rooted", R"({"path":"a/b"})", false, ""},
    {"join_parts", R"({"parts":["a","","b/","../c"]})", "a/c", ""},
    {"normalise", R"({"path":"//a/./b/../c/"})", "/a/c", ""},
    {"normalise", R"({"path":""})", ".", ""},
    {"resolve_all", R"({"parts":["x","/base","y/../z"]})", "/base/z", ""},
    {"base_name", "{}", nullptr, invalid("base_name", "path")},
    {"base_name", R"({"path":"/a","suffix":1})", nullptr, invalid("base_name", "suffix")},
    {"dir_part", R"({"path":["/a"]})", nullptr, invalid("dir_part", "path")},
    {"join_parts", R"({"parts":"a/b"})", nullptr, invalid("join_parts", "parts")},
    {"resolve_all", R"({"parts":["a",2]})", nullptr, invalid("resolve_all", "parts")},
    {"normalise", R"({"path":null})", nullptr, invalid("normalise", "path")},
};
INSTANTIATE_TEST_SUITE_P(All, PathArithmeticTest, testing::ValuesIn(kPathCases));

TEST(PathSet, ResolvingNoPartsAnswersTheWorkingFolder)
{
    HostFixture host;
    // With no parts at all, the answer is the process's current working directory.
    auto answer = host.call("kv/path/resolve_all", R"({"parts":[]})");
    ASSERT_TRUE(std::holds_alternative<json>(answer)) << error_of(answer);
    EXPECT_EQ(std::get<json>(answer), std::filesystem::current_path().string());
}

// Sets (or, with no value, unsets) the session's variables for one test, and puts back what
// the machine had.
class ScopedEnvironment {
public:
    // Each old value is saved before it is overwritten. A name that was unset is saved as nullopt
    // and unset again on restore. Names are kept as pointers, so they must outlive the object, as
    // string literals do.
    ScopedEnvironment(std::initializer_list<std::pair<char const*, char const*>> values)
    {
        for (auto [name, value] : values) {
            char const* old = std::getenv(name);
            m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        for (auto const& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    ScopedEnvironment(ScopedEnvironment const&) = delete;
    ScopedEnvironment& operator=(ScopedEnvironment const&) = delete;

private:
    // Restored in insertion order; one name listed twice would be put back to the value it had
    // after the first entry.
    std::vector<std::pair<char const*, std::optional<std::string>>> m_saved;
};

struct KnownFolderCase {
    char const* args;
    char const* runtime_dir;  // XDG_RUNTIME_DIR, none when null
    std::string value;        // "~" stands for the home folder and "@" for the identifier
    std::string error;        // the start of the answer's error
};

void PrintTo(KnownFolderCase const& c, std::ostream* out)
{
    *out << c.args;
    if (c.runtime_dir)
        *out << " XDG_RUNTIME_DIR=" << c.runtime_dir;
}

std::string invalid_known(char const* key) { return invalid("resolve_known", key); }

class KnownFolderTest : public testing::TestWithParam<KnownFolderCase> {};

// A relative XDG value is not the XDG folder: the default under home stands in for it.
TEST_P(KnownFolderTest, ComesFromTheSessionsVariables)
{
    auto const& c = GetParam();
    // XDG_CONFIG_HOME's doubled and trailing slashes are normalised away. The relative
    // XDG_CACHE_HOME and the unset XDG_STATE_HOME both fall back to defaults under home. Set
    // before HostFixture so the started application sees them.
    ScopedEnvironment env{{"XDG_DATA_HOME", "/xdg/data"},
                          {"XDG_CONFIG_HOME", "/xdg//config/"},
                          {"XDG_CACHE_HOME", "relative/cache"},
                          {"XDG_STATE_HOME", nullptr},
                          {"XDG_RUNTIME_DIR", c.runtime_dir}};
    // The session's home is $HOME when it is set, as it is wherever the tests run.
    char const* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    HostFixture host;
    std::string expected;
    // Example: "/xdg/config/@" becomes "/xdg/config/" followed by the identifier from the
    // application's context.
    for (char ch : c.value) {
        if (ch == '~')
            expected += home;
        else if (ch == '@')
            expected += host.app.context().config.identity.identifier;
        else
            expected += ch;
    }
    expect_answer(host.call("kv/path/resolve_known", c.args), expected, c.error);
}

// runtime drops a trailing slash, and a missing or relative XDG_RUNTIME_DIR is refused. "app" is
// ambiguous and refused. Unknown or ill-typed folder and path values are argument errors.
KnownFolderCase const kKnownFolderCases[] = {
    {R"({"folder":"home"})", nullptr, "~", ""},
    {R"({"folder":"app_data","path":"rooms/1.json"})", nullptr, "/xdg/data/@/rooms/1.json", ""},
    {R"({"folder":"data"})", nullptr, "/xdg/data", ""},
    {R"({"folder":"app_config"})", nullptr, "/xdg/config/@", ""},
    {R"({"folder":"app_cache","path":null})", nullptr, "~/.cache/@", ""},
    {R"({"folder":"app_logs"})", nullptr, "~/.local/state/@", ""},
    {R"({"folder":"runtime"})", "/run/user/7/", "/run/user/7", ""},
    {R"({"folder":"runtime"})", nullptr, "", "this session has no runtime folder"},
    {R"({"folder":"runtime"})", "run/user/7", "", "this session has no runtime folder"},
    {R"({"folder":"app"})", nullptr, "", R"("app" stands for several folders)"},
    {R"({"folder":"nowhere"})", nullptr, "",
     invalid_known("folder") + R"(no well-known folder is called "nowhere")"},
    {R"({"folder":3})", nullptr, "", invalid_known("folder")},
    {R"({"path":"a"})", nullptr, "", invalid_known("folder")},
    {R"({"folder":"home","path":3})", nullptr, "", invalid_known("path")},
};
INSTANTIATE_TEST_SUITE_P(All, KnownFolderTest, testing::ValuesIn(kKnownFolderCases));

} // namespace
