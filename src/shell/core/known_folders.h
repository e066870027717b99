#pragma once

#include "shell/core/command_catalogue.h"
#include "shell/core/result.h"

#include <map>
#include <optional>
#include <string>

namespace shell {

// What the well-known folders are made from, as the desktop session gives them. The glue
// fills it in (XDG variables, the user's folder list, the executable's folder); working out
// the folders from it is plain text arithmetic.
struct FolderSources {
    std::string home;
    std::string temp;
    std::string identifier;                     // the application's reverse-domain name
    // The XDG base-directory variables as set; an unset or relative value means the default.
    std::optional<std::string> config_home, data_home, cache_home, state_home, bin_home,
        runtime_dir;
    // The user's own folders (documents, downloads, …) where the session names them.
    std::map<BaseFolder, std::string> user_folders;
    std::optional<std::string> executable_folder;
};

// The folder's absolute path; a failure names the folder this session does not have (no
// runtime folder, no pictures folder …) or that stands for several folders at once.
Result<std::string> known_folder(BaseFolder folder, FolderSources const& sources);

// The folder whose word (base_folder_word) is `word`.
std::optional<BaseFolder> base_folder_by_word(std::string_view word);

} // namespace shell
