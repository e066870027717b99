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

std::string shown_path(std::string_view path)
{
    // An error text goes to the page as a C string: a NUL would end it, and with it the
    // path the page sent, so control characters are written out.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(path.size());
    for (char c : path) {
        auto const byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string forbidden_path_error(std::string_view path)
{
    return "Forbidden path: " + shown_path(path) + " was not chosen in a save dialog";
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
