// Reading what the page's script posts to the bridge: every text is taken whole, and one that
// holds a NUL, or comes without the token, is refused.

#include "shell/core/bridge_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

constexpr char kToken[] = "7d1c0e52-3a8f-4b6e-9f2d-0c4b8a1e6f37";

shell::BridgeFields with_args(std::string cmd, std::string args)
{
    return {std::move(cmd), kToken, std::move(args), std::nullopt, std::nullopt};
}

shell::BridgeFields with_bytes(std::string bytes, std::optional<std::string> headers)
{
    return {"kv/fs/write_file", kToken, std::nullopt, std::move(bytes), std::move(headers)};
}

struct RefusedCase {
    char const* name;
    shell::BridgeFields fields;
    char const* error;
};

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
    auto request = shell::read_bridge_message(GetParam().fields, kToken);
    ASSERT_FALSE(request.ok());
    EXPECT_EQ(request.error(), GetParam().error);
}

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
    EXPECT_EQ(raw->args_json, "{}");
    EXPECT_EQ(*raw->bytes, (std::vector<std::uint8_t>{0, 'A', 0, 'B'}));
}

struct Base64Case {
    char const* name;
    std::string text;
    std::optional<std::string> decoded;
};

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
    if (!GetParam().decoded) {
        EXPECT_FALSE(bytes.ok());
        return;
    }
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(All, Base64Test, testing::ValuesIn(kBase64Cases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
