#include "shell/core/asset_table.h"

#include <gtest/gtest.h>

namespace {

shell::AssetTable table_of(std::initializer_list<char const*> paths)
{
    shell::AssetTable table;
    for (char const* path : paths)
        table.files.emplace(path, shell::EmbeddedAsset{path, {}});
    return table;
}

struct LookupCase {
    char const* name;
    char const* request;
    char const* served;
};

constexpr LookupCase kLookupCases[] = {
    {"empty_is_entry", "", "/index.html"},
    {"root_is_entry", "/", "/index.html"},
    {"exact_file", "/favicon.svg", "/favicon.svg"},
    {"html_suffix", "/index", "/index.html"},
    {"folder_index", "/docs", "/docs/index.html"},
    {"room_route", "/rooms/42", "/index.html"},
    {"settings_route", "/settings", "/index.html"},
    {"missing_asset", "/assets/missing.js", "/index.html"},
};

class AssetLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(AssetLookupTest, FindsTheServedFile)
{
    auto table = table_of({"/index.html", "/favicon.svg", "/docs/index.html", "/assets/a.js"});
    auto const* asset = shell::resolve_asset(table, GetParam().request);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->path, GetParam().served);
}

INSTANTIATE_TEST_SUITE_P(All, AssetLookupTest, testing::ValuesIn(kLookupCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
