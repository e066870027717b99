// Any bytes as an update server's answer body: reading it and choosing a package must answer a
// value or a failure, never crash.
#include "shell/updater/package_choice.h"
#include "shell/updater/rfc3339.h"
#include "shell/updater/update_description.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace shell::updater;
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    (void)is_rfc3339_date_time(text);
    auto description = parse_update_description(text);
    if (!description)
        return 0;
    for (auto kind : {std::optional<std::string_view>(), std::optional<std::string_view>("deb")}) {
        auto chosen = choose_package(*description, candidate_keys("linux", "x86_64", kind));
        (void)chosen;
    }
    auto current = shell::parse_semantic_version("0.1.25");
    (void)shell::compare_precedence(description->version, current.value());
    return 0;
}
