// A notification's texts as the page may send them, made fit for the bus: always valid UTF-8
// without NUL, and its markup form holds no markup of the sender's.

#include "shell/notify/notification_text.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    std::string const safe = shell::bus_safe_text(text);
    if (safe.find('\0') != std::string::npos || !g_utf8_validate(safe.data(), gssize(safe.size()), nullptr))
        __builtin_trap();
    // Text that was fit already goes through unchanged.
    if (text.find('\0') == std::string::npos && g_utf8_validate(text.data(), gssize(text.size()), nullptr)
        && safe != text)
        __builtin_trap();

    std::string const markup = shell::escaped_markup(safe);
    if (markup.find_first_of("<>") != std::string::npos
        || !g_utf8_validate(markup.data(), gssize(markup.size()), nullptr))
        __builtin_trap();
    return 0;
}
