#include "shell/core/file_scope.h"

#include <algorithm>

namespace shell {

bool is_normal_absolute_path(std::string_view path)
{
    if (path.size() < 2 || path.front() != '/' || path.back() == '/')
        return false;
    if (path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string forbidden_path_error(std::string_view path)
{
    return "Forbidden path: " + std::string(path) + " was not chosen in a save dialog";
}

void FileScope::allow(std::string_view path)
{
    // A path that could never pass `check` is not worth keeping.
    if (!is_normal_absolute_path(path))
        return;
    std::lock_guard lock(m_lock);
    if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
        m_paths.emplace_back(path);
}

bool FileScope::allows(std::string_view path) const
{
    if (!is_normal_absolute_path(path))
        return false;
    std::lock_guard lock(m_lock);
    return std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
}

Result<void> FileScope::check(std::string_view path) const
{
    if (!allows(path))
        return Failure{forbidden_path_error(path)};
    return {};
}

} // namespace shell
