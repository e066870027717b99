/*
 * Derives each well-known folder's path from the session's sources by text arithmetic: XDG base
 * variables fall back to home-relative defaults, application folders add the identifier under a
 * base folder, the user's own folders come from the session's map, and a folder the session lacks
 * becomes a failure naming it.
 */
#include "shell/core/known_folders.h"

#include "shell/core/path_arithmetic.h"

#include <array>

namespace shell {

namespace {

// Joins the two parts with path_text::join, copying them into strings first because join takes a
// sequence of strings.
std::string under(std::string_view base, std::string_view rest)
{
    std::array<std::string, 2> parts{std::string(base), std::string(rest)};
    return path_text::join(parts);
}

// The XDG rule: a variable counts only when it holds an absolute path.
std::string xdg(std::optional<std::string> const& value, FolderSources const& s,
                std::string_view fallback)
{
    // An unset or relative value is ignored: with data_home set to "x/y" the data folder is still
    // ".local/share" under home.
    if (value && path_text::is_absolute(*value))
        return path_text::normalise(*value);
    return under(s.home, fallback);
}

Result<std::string> user_folder(BaseFolder folder, FolderSources const& s)
{
    auto found = s.user_folders.find(folder);
    // A missing entry and a relative path are treated alike, as a folder this session does not
    // have.
    if (found == s.user_folders.end() || !path_text::is_absolute(found->second))
        return Failure{"this session has no " + std::string(base_folder_word(folder)) + " folder"};
    return path_text::normalise(found->second);
}

} // namespace

std::optional<BaseFolder> base_folder_by_word(std::string_view word)
{
    // Tries each value from 0 up to kBaseFolderCount and compares its word exactly; an unknown
    // word gives nothing.
    for (int i = 0; i < kBaseFolderCount; ++i) {
        auto const folder = static_cast<BaseFolder>(i);
        if (base_folder_word(folder) == word)
            return folder;
    }
    return std::nullopt;
}

Result<std::string> known_folder(BaseFolder folder, FolderSources const& s)
{
    // All four base folders are worked out on every call, including for folders such as Home that
    // use none of them.
    auto const config = xdg(s.config_home, s, ".config");
    auto const data = xdg(s.data_home, s, ".local/share");
    auto const cache = xdg(s.cache_home, s, ".cache");
    auto const state = xdg(s.state_home, s, ".local/state");
    switch (folder) {
    // AppFolders names a group, not one path, so it is refused rather than given a path.
    case BaseFolder::AppFolders:
        return Failure{"\"app\" stands for several folders; name one of them"};
    // Each app folder is the identifier under its base folder, so with cache_home unset the app
    // cache lies under home's ".cache".
    case BaseFolder::AppCache: return under(cache, s.identifier);
    case BaseFolder::AppConfig: return under(config, s.identifier);
    // Linux has no roaming profile: local and shared data are one folder.
    case BaseFolder::AppData:
    case BaseFolder::AppLocalData: return under(data, s.identifier);
    case BaseFolder::AppLog: return under(state, s.identifier);
    case BaseFolder::Cache: return cache;
    case BaseFolder::Config: return config;
    case BaseFolder::Data:
    case BaseFolder::LocalData: return data;
    case BaseFolder::Log: return state;
    case BaseFolder::Executables: return xdg(s.bin_home, s, ".local/bin");
    case BaseFolder::Fonts: return under(data, "fonts");
    // Home and Temp are normalised as given, with no absoluteness check, unlike the XDG variables.
    case BaseFolder::Home: return path_text::normalise(s.home);
    case BaseFolder::Temp: return path_text::normalise(s.temp);
    case BaseFolder::Runtime:
        if (s.runtime_dir && path_text::is_absolute(*s.runtime_dir))
            return path_text::normalise(*s.runtime_dir);
        return Failure{"this session has no runtime folder"};
    case BaseFolder::Resources:
        // The executable's folder is used as given whenever present; only its absence is a
        // failure.
        if (s.executable_folder)
            return path_text::normalise(*s.executable_folder);
        return Failure{"the executable's folder cannot be read"};
    case BaseFolder::Audio:
    case BaseFolder::Desktop:
    case BaseFolder::Documents:
    case BaseFolder::Downloads:
    case BaseFolder::Pictures:
    case BaseFolder::Public:
    case BaseFolder::Templates:
    case BaseFolder::Videos:
        return user_folder(folder, s);
    }
    // Reached only for a value that none of the cases names.
    return Failure{"unknown folder"};
}

} // namespace shell
