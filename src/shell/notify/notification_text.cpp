/*
 * Makes arbitrary text fit for a notification, either as bus-ready UTF-8 or as escaped markup, by
 * copying the string GLib allocates and then freeing it.
 */
#include "shell/notify/notification_text.h"

#include <glib.h>

namespace shell {

std::string bus_safe_text(std::string const& text)
{
    std::string without_nul;
    without_nul.reserve(text.size());
    for (char c : text) {
        // NULs are replaced before the validity pass, so the result holds none.
        if (c == '\0')
            without_nul += "\xEF\xBF\xBD";
        else
            without_nul += c;
    }
    g_autofree char* valid = g_utf8_make_valid(without_nul.data(), gssize(without_nul.size()));
    return valid;
}

std::string escaped_markup(std::string const& text)
{
    g_autofree char* escaped = g_markup_escape_text(text.data(), gssize(text.size()));
    return escaped;
}

} // namespace shell
