#include "config/permission_table.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

// The page names the shell's commands in its own catalogue module; these tests keep it from
// drifting away from the permission table: a name the table does not grant would make the
// page's call fail at run time, in front of the user.
namespace {

namespace fs = std::filesystem;

fs::path const kPageShell = fs::path(KELVO_SOURCE_DIR) / "web" / "src" / "shell";

std::string read_text(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool granted(std::string const& identifier)
{
    static auto const table = kelvo::build_permission_table().value();
    return table.resolved_grants.count(identifier) != 0;
}

TEST(PageCommandsTest, EverySetCommandOfThePageCatalogueIsGranted)
{
    auto catalogue = nlohmann::json::parse(read_text(kPageShell / "commands.json"));
    ASSERT_TRUE(catalogue.contains("granted"));
    ASSERT_FALSE(catalogue["granted"].empty());
    for (auto const& [operation, identifier] : catalogue["granted"].items())
        EXPECT_TRUE(granted(identifier.get<std::string>())) << operation << " → " << identifier;
}

TEST(PageCommandsTest, ApplicationCommandsStayOutsideTheSets)
{
    auto catalogue = nlohmann::json::parse(read_text(kPageShell / "commands.json"));
    for (auto const& [operation, name] : catalogue["application"].items())
        EXPECT_FALSE(name.get<std::string>().starts_with("kv/")) << operation;
}

// A set command spelt anywhere in the page's sources, outside the catalogue, must be granted
// too.
TEST(PageCommandsTest, NoPageSourceCallsAnUngrantedSetCommand)
{
    std::regex const set_command("kv/[a-z_]+/[a-z_]+");
    std::set<std::string> seen;
    for (auto const& file : fs::recursive_directory_iterator(kPageShell.parent_path())) {
        auto name = file.path().filename().string();
        if (!file.is_regular_file() || name.find(".test.") != std::string::npos)
            continue;
        auto ext = file.path().extension();
        if (ext != ".js" && ext != ".jsx" && ext != ".json")
            continue;
        auto text = read_text(file.path());
        for (std::sregex_iterator it(text.begin(), text.end(), set_command), end; it != end; ++it) {
            seen.insert(it->str());
            EXPECT_TRUE(granted(it->str())) << it->str() << " in " << file.path();
        }
    }
    EXPECT_FALSE(seen.empty()) << "the page names no set command at all";
}

} // namespace
