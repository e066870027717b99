/*
 * Checks that utf8_prefix returns the longest prefix of at most max_bytes that ends on a whole
 * UTF-8 character. If the byte limit falls inside a multi-byte character, the whole character is
 * dropped.
 */
#include "shell/core/utf8_prefix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrefixCase {
    char const* name;
    char const* text;
    std::size_t max_bytes;
    char const* expected;
};

constexpr PrefixCase kPrefixCases[] = {
    {"short_enough", "abc", 3, "abc"},
    {"ascii_cut", "abcdef", 4, "abcd"},
    {"cut_before_a_three_byte_character", "ab\xEA\xB0\x80", 4, "ab"},
    {"whole_three_byte_character_fits", "ab\xEA\xB0\x80x", 5, "ab\xEA\xB0\x80"},
    {"cut_before_a_four_byte_character", "a\xF0\x9F\x98\x80", 4, "a"},
    {"nothing_fits", "\xEA\xB0\x80", 2, ""},
    {"zero", "abc", 0, ""},
};

class Utf8PrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(Utf8PrefixTest, NeverCutsACharacter)
{
    EXPECT_EQ(std::string(shell::utf8_prefix(GetParam().text, GetParam().max_bytes)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, Utf8PrefixTest, testing::ValuesIn(kPrefixCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
