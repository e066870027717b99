#pragma once

#include <string>
#include <string_view>

namespace shell {

// The page's one fixed origin. Its web-site data (browser storage) is keyed to it, so it must
// never change between runs or releases.
inline constexpr std::string_view kPageScheme = "kelvo";
inline constexpr std::string_view kPageHost = "app";
inline constexpr std::string_view kPageOrigin = "kelvo://app";

// "index.html" -> "kelvo://app/index.html"
inline std::string page_url(std::string_view path)
{
    std::string url(kPageOrigin);
    if (!path.starts_with('/'))
        url += '/';
    return url.append(path);
}

// Whether an address belongs to the page's origin (the bridge's "local" execution context).
inline bool is_page_url(std::string_view url)
{
    return url.starts_with(kPageOrigin) &&
           (url.size() == kPageOrigin.size() || url[kPageOrigin.size()] == '/');
}

} // namespace shell
