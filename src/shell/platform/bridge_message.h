#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

// The string properties of one message the page's script posted to the bridge, each taken
// whole with its length (absent when missing or not a string).
struct BridgeFields {
    std::optional<std::string> cmd, token, args, bytes, headers;
};

// What the message asks for: a command with named arguments (JSON text), or with raw bytes
// and the named arguments as headers (JSON text).
struct BridgeRequest {
    std::string command;
    std::string args_json;
    std::optional<std::vector<std::uint8_t>> bytes;
};

// The refusal of a message that is not the page's, or not well formed.
inline constexpr std::string_view kBridgeRefused = "bridge message refused";

// The most one message may carry, so that reading it costs the main loop little: the
// command's name and the token, the argument or header text (bytes of UTF-8; room for the
// largest event payload and its name: parsing it is what a message costs the main loop), and
// the base64 text of raw bytes (64 MiB of bytes, what a file write or an image may hold).
struct BridgeLimits {
    std::size_t command = 256;
    std::size_t token = 64;
    std::size_t args = 64 * 1024 + 4 * 1024;
    std::size_t bytes = (64 * 1024 * 1024 + 2) / 3 * 4;
};
inline constexpr BridgeLimits kBridgeLimits{};

// Each field's length as the page's engine counts it (UTF-16 code units, 0 when absent),
// known before any text is copied out of the message. UTF-8 never takes fewer bytes than
// UTF-16 takes units, so a field too long here is too long as text as well.
struct BridgeLengths {
    std::size_t cmd = 0, token = 0, args = 0, bytes = 0, headers = 0;
};

// Refuses, before anything is read, a message with a field past its limit: kBridgeRefused
// for the token, else "bridge message refused: `field` is longer than N bytes, the most a
// message may carry".
Result<void> check_bridge_lengths(BridgeLengths const& lengths,
                                  BridgeLimits const& limits = kBridgeLimits);

// Refuses, with kBridgeRefused, a message without the token or command, a wrong token, or a
// text that holds a NUL character (the platform's C strings would end there and read another
// command, token or argument than the one sent); "bridge message without arguments" when
// neither args nor valid base64 bytes came; and, as check_bridge_lengths, a text past its
// limit in bytes.
Result<BridgeRequest> read_bridge_message(BridgeFields const& fields, std::string_view token,
                                          BridgeLimits const& limits = kBridgeLimits);

// Standard base64 with padding, strictly: no white space, no other characters, no missing or
// surplus padding.
Result<std::vector<std::uint8_t>> decode_base64(std::string_view text);

// Room enough for the base64 text (standard alphabet, with padding, and a closing NUL) of
// `size` bytes.
constexpr std::size_t base64_room(std::size_t size) { return (size / 3 + 1) * 4 + 4; }

// Writes the base64 text of `bytes` to `out`, which has base64_room(bytes.size()) chars, and
// answers its length. Written in place: the texts are images, too large to copy once more.
std::size_t write_base64(std::span<std::uint8_t const> bytes, char* out);

} // namespace shell
