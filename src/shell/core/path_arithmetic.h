#pragma once

#include <span>
#include <string>
#include <string_view>

// Path arithmetic on the text alone, with the slash as the only separator: nothing here looks
// at the disk, so a symbolic link never changes an answer.
namespace shell::path_text {

// Single slashes, no "." component, ".." folded into the component before it (dropped at the
// root, kept at the start of a relative path), no trailing slash; "" and "./" give ".".
std::string normalise(std::string_view path);

// The non-empty parts joined with slashes, then normalised; no part at all gives ".".
std::string join(std::span<std::string const> parts);

// Everything before the last component ("/a/b" -> "/a", "a" -> ".", "/" -> "/"); trailing
// slashes are not a component.
std::string folder_part(std::string_view path);

// The last component ("/a/b.txt" -> "b.txt"); when `suffix` is given and the component ends
// with it without being it, the suffix is cut off ("b.txt", ".txt" -> "b").
std::string last_component(std::string_view path, std::string_view suffix = {});

// The last component's extension without its dot ("a.tar.gz" -> "gz"); "" when it has none,
// also for a name that only starts with a dot (".profile").
std::string extension(std::string_view path);

bool is_absolute(std::string_view path);

// Works from the last part back until one is absolute, puts `working_folder` (absolute) in
// front when none is, and normalises: always an absolute path.
std::string resolve(std::span<std::string const> parts, std::string_view working_folder);

} // namespace shell::path_text
