/*
 * Tests fill_endpoint, which replaces {{current_version}}, {{target}}, {{arch}} and
 * {{bundle_type}} in an update endpoint URL. Placeholders may be written with raw braces or with
 * percent-encoded braces in either hex case. Substituted values are percent-encoded. Unknown
 * names, padded names, single braces, unclosed placeholders and mixed raw and encoded braces are
 * all left as written.
 */
#include "shell/updater/endpoint_placeholders.h"

#include <gtest/gtest.h>

namespace {

using shell::updater::EndpointValues;
using shell::updater::fill_endpoint;

struct PlaceholderCase {
    char const* name;
    char const* endpoint;
    EndpointValues values;
    char const* expected;
};

// The fields are, in order, current version, target, architecture and bundle type. An empty bundle
// type stands for no installer kind.
EndpointValues const kPlain{"0.1.25", "linux", "x86_64", ""};
EndpointValues const kKind{"0.1.25", "linux", "aarch64", "deb"};

PlaceholderCase const kCases[] = {
    {"none", "https://u.example/updates/latest.json", kPlain,
     "https://u.example/updates/latest.json"},
    {"all_four", "https://u.example/{{target}}/{{arch}}/{{current_version}}?k={{bundle_type}}",
     kKind, "https://u.example/linux/aarch64/0.1.25?k=deb"},
    {"percent_encoded", "https://u.example/%7B%7Btarget%7D%7D-%7b%7barch%7d%7d", kPlain,
     "https://u.example/linux-x86_64"},
    {"repeated", "https://u.example/{{arch}}/{{arch}}", kPlain, "https://u.example/x86_64/x86_64"},
    {"no_kind_is_empty", "https://u.example/{{target}}?kind={{bundle_type}}", kPlain,
     "https://u.example/linux?kind="},
    {"value_encoded", "https://u.example/?v={{current_version}}",
     {"1.0.0-rc.1+build 7", "linux", "x86_64", ""}, "https://u.example/?v=1.0.0-rc.1%2Bbuild%207"},
    {"unknown_left_alone", "https://u.example/{{version}}/{{ target }}/{target}", kPlain,
     "https://u.example/{{version}}/{{ target }}/{target}"},
    {"unclosed", "https://u.example/{{target}/%7B%7Barch", kPlain,
     "https://u.example/{{target}/%7B%7Barch"},
    {"mixed_spelling_left_alone", "https://u.example/{{target%7D%7D", kPlain,
     "https://u.example/{{target%7D%7D"},
};

class PlaceholderTest : public testing::TestWithParam<PlaceholderCase> {};

TEST_P(PlaceholderTest, Fills)
{
    EXPECT_EQ(fill_endpoint(GetParam().endpoint, GetParam().values), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, PlaceholderTest, testing::ValuesIn(kCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
