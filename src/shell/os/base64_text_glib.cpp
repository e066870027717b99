/*
 * Writes bytes as base64 with no line breaks into the caller's buffer and returns the character
 * count.
 */
#include "shell/base64_text.h"

#include <glib.h>

namespace shell {

std::size_t write_base64(std::span<std::uint8_t const> bytes, char* out)
{
    gint state = 0;
    gint save = 0;
    gsize length = g_base64_encode_step(bytes.data(), bytes.size(), FALSE, out, &state, &save);
    // Flushes the bytes still held back, with padding.
    length += g_base64_encode_close(FALSE, out + length, &state, &save);
    return length;
}

} // namespace shell
