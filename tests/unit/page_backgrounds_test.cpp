/*
 * Tests page background colours. parse_computed_colour accepts only an opaque rgb(r, g, b) with
 * integer channels from 0 to 255. write_page_backgrounds and read_page_backgrounds turn a map from
 * page label to Rgb into a JSON object of #rrggbb strings and back, and reading skips entries that
 * are not colours. KeptBackgrounds holds the colours it is told about and puts them into a file
 * through a read callback and a write callback.
 */
#include "shell/core/page_backgrounds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using shell::Rgb;

struct ColourCase {
    char const* name;
    char const* text;
    std::optional<Rgb> expected;
};

// Spaces after commas are optional. The rows refuse any rgba form, channels out of range, negative
// or fractional channels, the wrong number of channels, an unclosed call and other colour
// functions.
const ColourCase kColourCases[] = {
    {"dark_page", "rgb(22, 23, 29)", Rgb{22, 23, 29}},
    {"without_spaces", "rgb(247,247,249)", Rgb{247, 247, 249}},
    {"bounds", "rgb(0, 0, 255)", Rgb{0, 0, 255}},
    {"transparent", "rgba(0, 0, 0, 0)", std::nullopt},
    {"half_transparent", "rgba(22, 23, 29, 0.5)", std::nullopt},
    {"channel_too_large", "rgb(256, 0, 0)", std::nullopt},
    {"negative", "rgb(-1, 0, 0)", std::nullopt},
    {"two_channels", "rgb(1, 2)", std::nullopt},
    {"four_channels", "rgb(1, 2, 3, 4)", std::nullopt},
    {"fractions", "rgb(1.5, 2, 3)", std::nullopt},
    {"unclosed", "rgb(1, 2, 3", std::nullopt},
    {"another_space", "color(display-p3 1 0 0)", std::nullopt},
    {"empty", "", std::nullopt},
};

class ComputedColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ComputedColourTest, TakesOnlyOpaqueColours)
{
    EXPECT_EQ(shell::parse_computed_colour(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, ComputedColourTest, testing::ValuesIn(kColourCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(PageBackgrounds, WhatIsWrittenReadsBack)
{
    shell::PageBackgrounds const kept{{"main", Rgb{22, 23, 29}}, {"other", Rgb{255, 0, 10}}};
    auto const text = shell::write_page_backgrounds(kept);
    // Each channel becomes two lower-case hex digits: 22, 23, 29 gives 16, 17, 1d and 255, 0, 10
    // gives ff, 00, 0a.
    EXPECT_EQ(text, R"({"main":"#16171d","other":"#ff000a"})");
    EXPECT_EQ(shell::read_page_backgrounds(text), kept);
}

struct StoredCase {
    char const* name;
    char const* text;
    shell::PageBackgrounds expected;
};

// Text that is not JSON, or not an object, reads as an empty map rather than an error. In the
// mixed row only "#" followed by exactly six hex digits survives; five digits, non-hex digits, a
// number, a missing "#" and seven digits are all dropped.
const StoredCase kStoredCases[] = {
    {"not_json", "{\"main\":", {}},
    {"not_an_object", "[\"#000000\"]", {}},
    {"entries_that_are_no_colour_are_left_out",
     R"({"main":"#16171d","a":"#12345","b":"#gggggg","c":7,"d":"16171d","e":"#16171d0"})",
     {{"main", Rgb{22, 23, 29}}}},
};

class StoredBackgroundsTest : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredBackgroundsTest, ReadsOnlyWhatIsAColour)
{
    EXPECT_EQ(shell::read_page_backgrounds(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, StoredBackgroundsTest, testing::ValuesIn(kStoredCases),
                         [](auto const& info) { return std::string(info.param.name); });

// A file kept in memory, to run the writes in the order a busy pool might.
struct KeptFile {
    std::string text;
    // Both callbacks capture `this`, so a copied or moved KeptFile would still read and write the
    // original object's text.
    shell::KeptBackgrounds kept{[this] { return text; }, [this](std::string const& written) { text = written; }};
};

TEST(KeptBackgrounds, AWriteThatRunsLateDoesNotUndoANewerColour)
{
    KeptFile file;
    // Two reports followed by two writes replay tasks finishing out of order. Because the file
    // ends with the newer colour, each write stores what is held at the time it runs, not the
    // colour current when it was posted.
    file.kept.report("main", Rgb{247, 247, 249});  // its write is posted, then held up
    file.kept.report("main", Rgb{22, 23, 29});     // a second write is posted and runs first
    file.kept.write();
    file.kept.write();                             // the first write's late turn
    EXPECT_EQ(file.text, R"({"main":"#16171d"})");
}

TEST(KeptBackgrounds, WindowsKeepEachOthersColoursAndThoseOfEarlierRuns)
{
    KeptFile file;
    // The file already holds entries from an earlier run. After the write, "gone" survives, "main"
    // is replaced and "other" is added, so writing merges into what the file holds.
    file.text = R"({"gone":"#000001","main":"#f7f7f9"})";
    file.kept.report("main", Rgb{22, 23, 29});
    file.kept.report("other", Rgb{1, 2, 3});
    file.kept.write();
    EXPECT_EQ(file.kept.read(), (shell::PageBackgrounds{
                                    {"gone", Rgb{0, 0, 1}}, {"main", Rgb{22, 23, 29}}, {"other", Rgb{1, 2, 3}}}));
}

} // namespace
