/*
 * Gathers this session's folder sources from GLib and the environment: the home and temporary
 * folders, the application identifier, the XDG base variables, the user's special folders and the
 * executable's folder.
 */
#include "shell/known_folder_sources.h"

#include "shell/context/app_context.h"
#include "shell/executable_folder.h"

#include <glib.h>

#include <cstdlib>
#include <utility>

namespace shell {

namespace {

// A variable that is unset or set to an empty string counts as absent, so callers fall back just
// as they would if it were missing.
std::optional<std::string> variable(char const* name)
{
    char const* value = g_getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

} // namespace

FolderSources folder_sources_of(Application const& app)
{
    FolderSources s;
    s.home = g_get_home_dir();
    s.temp = g_get_tmp_dir();
    s.identifier = app.context().config.identity.identifier;
    s.config_home = variable("XDG_CONFIG_HOME");
    s.data_home = variable("XDG_DATA_HOME");
    s.cache_home = variable("XDG_CACHE_HOME");
    s.state_home = variable("XDG_STATE_HOME");
    s.bin_home = variable("XDG_BIN_HOME");
    s.runtime_dir = variable("XDG_RUNTIME_DIR");
    // Pairs each base folder with GLib's user directory; a folder for which GLib reports no path
    // stays out of user_folders.
    static constexpr std::pair<BaseFolder, GUserDirectory> kUserFolders[] = {
        {BaseFolder::Audio, G_USER_DIRECTORY_MUSIC},
        {BaseFolder::Desktop, G_USER_DIRECTORY_DESKTOP},
        {BaseFolder::Documents, G_USER_DIRECTORY_DOCUMENTS},
        {BaseFolder::Downloads, G_USER_DIRECTORY_DOWNLOAD},
        {BaseFolder::Pictures, G_USER_DIRECTORY_PICTURES},
        {BaseFolder::Public, G_USER_DIRECTORY_PUBLIC_SHARE},
        {BaseFolder::Templates, G_USER_DIRECTORY_TEMPLATES},
        {BaseFolder::Videos, G_USER_DIRECTORY_VIDEOS},
    };
    for (auto [folder, which] : kUserFolders)
        if (char const* path = g_get_user_special_dir(which))
            s.user_folders.emplace(folder, path);
    s.executable_folder = executable_folder_text();
    return s;
}

} // namespace shell
