#pragma once

#include "shell/core/result.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// An absolute path with no empty, "." or ".." component and no trailing slash. Only such a
// path can be allowed: comparing texts is only sound when each file has one spelling, and a
// ".." after a symbolic link would lead somewhere else than its text suggests.
bool is_normal_absolute_path(std::string_view path);

// The path as an error text shows it: whole, with a backslash written \\ and each control
// character (a NUL among them) as \x00 … \x1f, \x7f.
std::string shown_path(std::string_view path);

std::string forbidden_path_error(std::string_view path);

// The files the page may write during this run: exactly those the user picked in a save
// dialog. Starts empty, grows by one path per confirmed dialog, is never stored.
class FileScope {
public:
    void allow(std::string_view path);
    bool allows(std::string_view path) const;
    // Succeeds for an allowed path; otherwise fails with the forbidden-path error.
    Result<void> check(std::string_view path) const;

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_paths;
};

} // namespace shell
