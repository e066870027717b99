/*
 * Logs the text as a GLib warning; the precision bound needs no terminator.
 */
#include "shell/warning.h"

#include <glib.h>

namespace shell {

void warn(std::string_view text)
{
    g_warning("%.*s", static_cast<int>(text.size()), text.data());
}

} // namespace shell
