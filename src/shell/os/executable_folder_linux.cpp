/*
 * Finds the running executable's folder through the /proc/self/exe link and returns it as display
 * text; any failure gives no value.
 */
#include "shell/executable_folder.h"

#include <glib.h>

namespace shell {

std::optional<std::string> executable_folder_text()
{
    g_autoptr(GError) error = nullptr;
    g_autofree char* path = g_file_read_link("/proc/self/exe", &error);
    if (!path)
        return std::nullopt;
    g_autofree char* folder = g_path_get_dirname(path);
    if (!folder)
        return std::nullopt;
    // A display name, so a path that is not UTF-8 still gives readable text.
    g_autofree char* text = g_filename_display_name(folder);
    return std::string(text);
}

} // namespace shell
