#include "lib/toast_attribution.h"

#include <algorithm>

namespace kelvo {

std::optional<std::string> toast_app_id(std::optional<std::string_view> executable_folder,
                                        std::string_view identifier)
{
    if (!executable_folder)
        return std::nullopt;
    std::string folder(*executable_folder);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::string_view const text = folder;
    if (text.ends_with("target/debug") || text.ends_with("target/release"))
        return std::nullopt;
    return std::string(identifier);
}

} // namespace kelvo
