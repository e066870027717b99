// Reading what the page's script posts to the bridge: every text is taken whole, and one that
// holds a NUL, or comes without the token, is refused.

#include "shell/platform/bridge_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

// The token every message must carry. It is passed both inside the fields and as the expected
// token, and its 36 characters are the token length used in the limit cases below.
constexpr char kToken[] = "7d1c0e52-3a8f-4b6e-9f2d-0c4b8a1e6f37";

// Builds fields in the order command, token, args, bytes, headers. The message carries JSON
// arguments and no bytes.
shell::BridgeFields with_args(std::string cmd, std::string args)
{
    return {std::move(cmd), kToken, std::move(args), std::nullopt, std::nullopt};
}

// Builds a file-write message that carries base64 bytes in place of JSON arguments, with optional
// headers text.
shell::BridgeFields with_bytes(std::string bytes, std::optional<std::string> headers)
{
    return {"kv/fs/write_file", kToken, std::nullopt, std::move(bytes), std::move(headers)};
}

struct RefusedCase {
    char const* name;
    shell::BridgeFields fields;
    char const* error;
};

// Token and command faults give the bare refusal, a NUL in any text gives its own reason, and
// bytes that are not strict base64 count as no arguments at all. A token followed by a NUL and
// more text is refused as a wrong token, so the comparison covers its whole length rather than
// stopping at the NUL.
const RefusedCase kRefusedCases[] = {
    {"no_token", {"flag_unread", std::nullopt, "{}", std::nullopt, std::nullopt},
     "bridge message refused"},
    {"wrong_token", {"flag_unread", "x", "{}", std::nullopt, std::nullopt},
     "bridge message refused"},
    {"token_cut_at_nul", {"flag_unread", kToken + "\0tail"s, "{}", std::nullopt, std::nullopt},
     "bridge message refused"},
    {"no_command", {std::nullopt, kToken, "{}", std::nullopt, std::nullopt},
     "bridge message refused"},
    {"command_with_nul", with_args("kv/process/restart\0exit"s, "{}"),
     "bridge message refused: a text holds a NUL character"},
    {"args_with_nul", with_args("flag_unread", "{}\0{\"x\":1}"s),
     "bridge message refused: a text holds a NUL character"},
    {"headers_with_nul", with_bytes("AAAA", "{\"path\":\"/a\"}\0"s),
     "bridge message refused: a text holds a NUL character"},
    {"neither_args_nor_bytes", {"flag_unread", kToken, std::nullopt, std::nullopt, std::nullopt},
     "bridge message without arguments"},
    {"bytes_not_base64", with_bytes("AA!A", std::nullopt), "bridge message without arguments"},
    {"bytes_missing_padding", with_bytes("QQ", std::nullopt), "bridge message without arguments"},
    {"bytes_with_space", with_bytes("QUJD RA==", std::nullopt),
     "bridge message without arguments"},
};

class BridgeMessageRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(BridgeMessageRefusedTest, RefusesTheWholeMessage)
{
    // The expected token is passed apart from the fields, so a message is checked against it and
    // not against anything the message brings itself.
    auto request = shell::read_bridge_message(GetParam().fields, kToken);
    ASSERT_FALSE(request.ok());
    EXPECT_EQ(request.error(), GetParam().error);
}

// Each case's name becomes its test name, so every refusal is reported on its own.
INSTANTIATE_TEST_SUITE_P(All, BridgeMessageRefusedTest, testing::ValuesIn(kRefusedCases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(BridgeMessage, ReadsArgumentsOrBytes)
{
    auto named = shell::read_bridge_message(with_args("flag_unread", "{}"), kToken);
    ASSERT_TRUE(named.ok()) << named.error();
    EXPECT_EQ(named->command, "flag_unread");
    EXPECT_EQ(named->args_json, "{}");
    EXPECT_FALSE(named->bytes);

    // Raw bytes may hold NUL: only texts are refused for it.
    auto raw = shell::read_bridge_message(with_bytes("AEEAQg==", std::nullopt), kToken);
    ASSERT_TRUE(raw.ok()) << raw.error();
    // Bytes without arguments still give args_json "{}", so a handler can parse its arguments the
    // same way in both forms.
    EXPECT_EQ(raw->args_json, "{}");
    EXPECT_EQ(*raw->bytes, (std::vector<std::uint8_t>{0, 'A', 0, 'B'}));
}

// The limits are the shell's, made small here so that each field's edge is cheap to reach.
TEST(BridgeMessage, RefusesAFieldPastItsLimitBeforeReadingIt)
{
    // Read against the cases' errors, the four limits are command 8, token 64, args 16 and bytes
    // 8; headers are also refused past 16. Lengths in the cases are given as command, token, args,
    // bytes, headers.
    constexpr shell::BridgeLimits kSmall{8, 64, 16, 8};
    constexpr char kCommandTooLong[] =
        "bridge message refused: `cmd` is longer than 8 bytes, the most a message may carry";
    struct Case {
        char const* name;
        shell::BridgeLengths lengths;
        char const* error;  // null: accepted
    };
    // 36 is the length of kToken. Each failing case puts exactly one field one past its limit, so
    // the error names that field; an over-long token gets only the bare refusal.
    Case const cases[] = {
        {"all_at_their_limits", {8, 64, 16, 8, 16}, nullptr},
        {"command", {9, 36, 2, 0, 0}, kCommandTooLong},
        {"token", {4, 65, 2, 0, 0}, "bridge message refused"},
        {"args", {4, 36, 17, 0, 0},
         "bridge message refused: `args` is longer than 16 bytes, the most a message may carry"},
        {"headers", {4, 36, 0, 4, 17},
         "bridge message refused: `headers` is longer than 16 bytes, the most a message may carry"},
        {"bytes", {4, 36, 0, 12, 2},
         "bridge message refused: `bytes` is longer than 8 bytes, the most a message may carry"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto fits = shell::check_bridge_lengths(c.lengths, kSmall);
        // An accepted result compares as an empty string, so it fails against any expected error.
        if (!c.error)
            EXPECT_TRUE(fits.ok()) << fits.error();
        else
            EXPECT_EQ(fits.ok() ? "" : fits.error(), c.error);
    }

    // Counted again in bytes once read: ten units to the engine, 18 bytes of UTF-8.
    std::string accented = "\"";
    // Eight two-byte é characters between two quotes make 18 bytes, past the args limit of 16,
    // though only ten units long.
    for (int i = 0; i < 8; ++i)
        accented += "\xc3\xa9";
    accented += "\"";
    // "flag_unread" is 11 bytes, past the command limit of 8, so this read fails on the command
    // first.
    auto read = shell::read_bridge_message(with_args("flag_unread", "{}"), kToken, kSmall);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), kCommandTooLong);
    read = shell::read_bridge_message(with_args("kv/a", accented), kToken, kSmall);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("`args` is longer than 16 bytes"), std::string::npos);
    // With the shell's own limits, a short message of the same shape is accepted.
    EXPECT_TRUE(shell::read_bridge_message(with_args("kv/a", "{}"), kToken).ok());
}

struct Base64Case {
    char const* name;
    std::string text;
    std::optional<std::string> decoded;
};

// Only the standard alphabet with exact padding decodes. A missing, surplus or embedded pad, the
// URL-safe letters, a newline or a NUL each make the text fail.
const Base64Case kBase64Cases[] = {
    {"empty", "", ""},
    {"one_byte", "QQ==", "A"},
    {"two_bytes", "QUI=", "AB"},
    {"three_bytes", "QUJD", "ABC"},
    {"all_alphabet", "+/+/", "\xfb\xff\xbf"s},
    {"surplus_padding", "QQ===", std::nullopt},
    {"padding_inside", "QQ==QUJD", std::nullopt},
    {"url_alphabet", "-_-_", std::nullopt},
    {"newline", "QUJD\n", std::nullopt},
    {"nul", "QU\0D"s, std::nullopt},
};

class Base64Test : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, DecodesOnlyStrictBase64)
{
    auto bytes = shell::decode_base64(GetParam().text);
    // An absent expected value marks a text that must be refused.
    if (!GetParam().decoded) {
        EXPECT_FALSE(bytes.ok());
        return;
    }
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(All, Base64Test, testing::ValuesIn(kBase64Cases),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(Base64, WrittenTextFillsItsLengthAndDecodesBack)
{
    // Sizes 0 to 5 cover every remainder of the length modulo 3, and 1000 gives a long run.
    for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 1000u}) {
        std::vector<std::uint8_t> bytes(size);
        // i * 37 + 11 wraps modulo 256 in the cast, which spreads the byte values.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(i * 37 + 11);
        // base64_room gives the buffer size up front, write_base64 returns how much of it was
        // filled, and the text is cut to that length.
        std::string text(shell::base64_room(size), '\0');
        text.resize(shell::write_base64(bytes, text.data()));
        // Every written text must be padded to a multiple of four, as the strict decoder requires.
        EXPECT_EQ(text.size() % 4, 0u) << size;
        auto decoded = shell::decode_base64(text);
        ASSERT_TRUE(decoded.ok()) << size;
        EXPECT_EQ(*decoded, bytes) << size;
    }
}

} // namespace
