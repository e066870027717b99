/*
 * Builds an ordered list of platform keys from the build target and an optional installer kind,
 * then picks the first key that has both a package address and a signature in a parsed update
 * description. The order of the list from candidate_keys decides which package choose_package
 * returns.
 */
#include "shell/updater/package_choice.h"

namespace shell::updater {

std::string_view system_word()
{
    return "linux";
}

// The word is fixed at compile time, and a target outside these five stops the build.
std::string_view processor_word()
{
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "i686";
#elif defined(__arm__)
    return "armv7";
#elif defined(__riscv) && __riscv_xlen == 64
    return "riscv64";
#else
#error "no processor word for this build target"
#endif
}

std::vector<std::string> candidate_keys(std::string_view system, std::string_view processor,
                                        std::optional<std::string_view> installer_kind)
{
    std::string const short_key = std::string(system) + "-" + std::string(processor);
    std::vector<std::string> keys;
    // An empty kind adds no key, so "" behaves like no kind at all.
    if (installer_kind && !installer_kind->empty())
        keys.push_back(short_key + "-" + std::string(*installer_kind));
    keys.push_back(short_key);
    return keys;
}

Result<PackageChoice> choose_package(UpdateDescription const& description,
                                     std::vector<std::string> const& candidates)
{
    for (auto const& key : candidates) {
        // Without platforms, every key yields the same top-level pair, so the first candidate's
        // key is the one reported.
        if (description.platforms.is_null()) {
            if (description.url && description.signature)
                return PackageChoice{key, *description.url, *description.signature};
            continue;
        }
        auto entry = description.platforms.find(key);
        if (entry == description.platforms.end() || !entry->is_object())
            continue;
        auto url = entry->find("url");
        auto signature = entry->find("signature");
        if (url != entry->end() && url->is_string() && signature != entry->end()
            && signature->is_string())
            return PackageChoice{key, url->get<std::string>(), signature->get<std::string>()};
    }
    // For kind "k" on x86_64 the message ends with "linux-x86_64-k, linux-x86_64".
    std::string tried;
    for (auto const& key : candidates)
        tried += (tried.empty() ? "" : ", ") + key;
    return Failure{"the update description has no package for " + tried};
}

} // namespace shell::updater
