#include "shell/relaunch.h"

#include <glib.h>

#include <string>

namespace shell {

Result<void> start_executable_again()
{
    g_autoptr(GError) error = nullptr;
    g_autofree char* link = g_file_read_link("/proc/self/exe", &error);
    if (!link)
        return Failure{std::string("cannot read the executable's path: ") + error->message};
    std::string path(link);
    // A file that was renamed over keeps its old inode here, which the kernel marks so.
    constexpr std::string_view kReplaced = " (deleted)";
    if (path.ends_with(kReplaced))
        path.resize(path.size() - kReplaced.size());

    char* argv[] = {path.data(), nullptr};
    if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error))
        return Failure{"cannot start " + path + ": " + error->message};
    return {};
}

} // namespace shell
