/*
 * Returns the current working folder, copied from GLib's allocated string before that string is
 * freed.
 */
#include "shell/working_folder.h"

#include <glib.h>

namespace shell {

std::string working_folder()
{
    g_autofree char* folder = g_get_current_dir();
    return folder;
}

} // namespace shell
