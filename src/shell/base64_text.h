#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace shell {

// Room enough for the base64 text (standard alphabet, with padding) of `size` bytes.
constexpr std::size_t base64_room(std::size_t size) { return (size / 3 + 1) * 4 + 4; }

// Writes the base64 text of `bytes` to `out`, which has base64_room(bytes.size()) chars, and
// answers its length. Written in place: the texts are images, too large to copy once more.
std::size_t write_base64(std::span<std::uint8_t const> bytes, char* out);

} // namespace shell
