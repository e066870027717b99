#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <optional>
#include <string>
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

// Refuses, with kBridgeRefused, a message without the token or command, a wrong token, or a
// text that holds a NUL character (the platform's C strings would end there and read another
// command, token or argument than the one sent); "bridge message without arguments" when
// neither args nor valid base64 bytes came.
Result<BridgeRequest> read_bridge_message(BridgeFields const& fields, std::string_view token);

// Standard base64 with padding, strictly: no white space, no other characters, no missing or
// surplus padding.
Result<std::vector<std::uint8_t>> decode_base64(std::string_view text);

} // namespace shell
