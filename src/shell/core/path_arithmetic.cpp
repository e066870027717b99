/*
 * Splits paths into slash-separated components and rebuilds them, and normalise is the last step
 * of both join and resolve. folder_part, last_component and extension strip trailing slashes
 * before they look for the last slash.
 */
#include "shell/core/path_arithmetic.h"

#include <vector>

namespace shell::path_text {

namespace {

std::vector<std::string_view> components(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The bound includes the size, so a final component with no trailing slash is still taken. The
    // empty pieces from repeated or trailing slashes are skipped, so "/a//b/" gives "a" and "b".
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string_view without_trailing_slashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

bool is_absolute(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

std::string normalise(std::string_view path)
{
    bool const absolute = is_absolute(path);
    std::vector<std::string_view> kept;
    for (auto part : components(path)) {
        if (part == ".")
            continue;
        // Traced for the relative "../a/../../b": the first ".." is kept, "a" is pushed and then
        // popped, and the next ".." is kept because the last kept part is "..". The result is
        // "../../b". In an absolute path, a ".." with nothing to pop is dropped.
        if (part == "..") {
            if (!kept.empty() && kept.back() != "..")
                kept.pop_back();
            else if (!absolute)
                kept.push_back(part);
            continue;
        }
        kept.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i)
            out += '/';
        out.append(kept[i]);
    }
    return out.empty() ? "." : out;
}

std::string join(std::span<std::string const> parts)
{
    std::string joined;
    for (auto const& part : parts) {
        if (part.empty())
            continue;
        if (!joined.empty())
            joined += '/';
        joined += part;
    }
    return normalise(joined);
}

std::string folder_part(std::string_view path)
{
    path = without_trailing_slashes(path);
    auto const slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    auto folder = path.substr(0, slash);
    // Collapses the slashes before the last component, so "a//b" gives "a" and "//a" gives "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return folder.empty() ? "/" : std::string(folder);
}

std::string last_component(std::string_view path, std::string_view suffix)
{
    path = without_trailing_slashes(path);
    if (path == "/")
        return "";
    auto const slash = path.find_last_of('/');
    auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix))
        name.remove_suffix(suffix.size());
    return std::string(name);
}

std::string extension(std::string_view path)
{
    auto const name = last_component(path);
    auto const dot = name.find_last_of('.');
    // A dot at position 0 marks a hidden name, not an extension. "a." gives an empty extension.
    if (dot == std::string::npos || dot == 0)
        return "";
    return name.substr(dot + 1);
}

std::string resolve(std::span<std::string const> parts, std::string_view working_folder)
{
    std::vector<std::string> used;
    bool rooted = false;
    // For {"/x", "y", "/z", "w"} this collects "/z" and "w" and stops at the first absolute part
    // found from the back. The result is "/z/w", and the parts before "/z" are ignored.
    for (auto it = parts.rbegin(); it != parts.rend() && !rooted; ++it) {
        if (it->empty())
            continue;
        used.insert(used.begin(), *it);
        rooted = is_absolute(*it);
    }
    if (!rooted)
        used.insert(used.begin(), std::string(working_folder));
    return normalise(join(used));
}

} // namespace shell::path_text
