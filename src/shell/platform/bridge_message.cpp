/*
 * Checks a message the page's script posted before the main loop acts on it, and converts base64
 * in both directions. read_bridge_message compares the token first, then the lengths through
 * check_bridge_lengths, then looks for NUL characters, and only then copies the fields into a
 * BridgeRequest, decoding raw bytes with decode_base64. write_base64 is the other direction: it
 * fills a buffer the caller sized with base64_room.
 */
#include "shell/platform/bridge_message.h"

#include <sodium.h>

namespace shell {

namespace {

// An absent text counts as holding no NUL.
bool holds_nul(std::optional<std::string> const& text)
{
    return text && text->find('\0') != std::string::npos;
}

// Not a shortcut comparison: how long the answer takes says nothing about the token.
bool same_token(std::string_view given, std::string_view expected)
{
    // Only whether the lengths are equal shows in the timing. For equal lengths every byte pair is
    // XORed into `differs`, and the loop never stops early.
    if (given.size() != expected.size())
        return false;
    unsigned char differs = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        differs |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return differs == 0;
}

Failure too_long(std::string_view field, std::size_t limit)
{
    return Failure{std::string(kBridgeRefused) + ": `" + std::string(field) + "` is longer than "
                   + std::to_string(limit) + " bytes, the most a message may carry"};
}

std::size_t length_of(std::optional<std::string> const& text)
{
    return text ? text->size() : 0;
}

} // namespace

Result<void> check_bridge_lengths(BridgeLengths const& l, BridgeLimits const& limits)
{
    // Too long a token gets the bare refusal and names no field, the same answer a wrong token
    // gets.
    if (l.token > limits.token)
        return Failure{std::string(kBridgeRefused)};
    struct Field {
        std::string_view name;
        std::size_t length, limit;
    };
    // Fields are checked in this order and the first one past its limit is named; headers share
    // the args limit.
    for (auto const& f : {Field{"cmd", l.cmd, limits.command}, Field{"args", l.args, limits.args},
                          Field{"headers", l.headers, limits.args},
                          Field{"bytes", l.bytes, limits.bytes}})
        if (f.length > f.limit)
            return too_long(f.name, f.limit);
    return {};
}

Result<std::vector<std::uint8_t>> decode_base64(std::string_view text)
{
    if (sodium_init() < 0)
        return Failure{"no base64 decoder"};
    // An empty text decodes to no bytes.
    if (text.empty())
        return std::vector<std::uint8_t>{};  // no buffer to hand the decoder
    if (text.size() % 4 != 0)
        return Failure{"base64 text of a length that is not a multiple of 4"};
    // Four characters hold at most three bytes, and padding makes the result shorter: "QUI=" gets
    // 3 bytes of room, decodes to 2, and the resize below trims the rest.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    std::size_t length = 0;
    char const* end = nullptr;
    // Requiring `end` at the text's end refuses any text the decoder stopped short of, such as one
    // with trailing characters.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size())
        return Failure{"not base64 text"};
    bytes.resize(length);
    return bytes;
}

std::size_t write_base64(std::span<std::uint8_t const> bytes, char* out)
{
    // sodium_init() cannot fail once the decoder or the bridge's token has run it; the
    // encoder needs no random source anyway.
    sodium_bin2base64(out, base64_room(bytes.size()), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The length counts padding but not the NUL. For 5 bytes it is 4 * ((5 + 2) / 3) = 8
    // characters, and base64_room(5) = 12 leaves room for them and the NUL.
    return 4 * ((bytes.size() + 2) / 3);
}

Result<BridgeRequest> read_bridge_message(BridgeFields const& f, std::string_view token,
                                          BridgeLimits const& limits)
{
    // An empty expected token refuses every message, so a bridge with no token accepts nothing.
    if (!f.token || !f.cmd || token.empty() || !same_token(*f.token, token))
        return Failure{std::string(kBridgeRefused)};
    // Here the lengths are the copied texts' sizes in bytes, so a text that fit in UTF-16 units
    // can still fail in UTF-8 bytes.
    if (auto fits = check_bridge_lengths({length_of(f.cmd), length_of(f.token), length_of(f.args),
                                          length_of(f.bytes), length_of(f.headers)},
                                         limits);
        !fits)
        return fits.failure();
    if (holds_nul(f.cmd) || holds_nul(f.args) || holds_nul(f.headers))
        return Failure{std::string(kBridgeRefused) + ": a text holds a NUL character"};
    // When both args and bytes came, args wins and the bytes are ignored.
    if (f.args)
        return BridgeRequest{*f.cmd, *f.args, std::nullopt};
    if (f.bytes) {
        // A bytes field that fails to decode falls through to the "without arguments" failure, not
        // a base64 error. Absent headers become "{}".
        if (auto bytes = decode_base64(*f.bytes))
            return BridgeRequest{*f.cmd, f.headers.value_or("{}"), std::move(bytes).value()};
    }
    return Failure{"bridge message without arguments"};
}

} // namespace shell
