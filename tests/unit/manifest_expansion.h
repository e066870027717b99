#pragma once

// What a member of a manifest comes to once its groups are expanded: the commands it allows
// and denies and the scope entries it brings. Shared by the manifest tests; the program itself
// never expands the manifests, it decides with the resolved grants.

#include "config/manifests/manifest_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace manifest_test {

struct Named {
    std::string set_key;
    std::string name;
    friend bool operator==(Named const&, Named const&) = default;
};

struct Expansion {
    std::vector<Named> allowed;
    std::vector<Named> denied;
    std::vector<nlohmann::json> scope;
};

inline void expand_into(kelvo::ManifestMap const& map, std::string const& set_key,
                        std::string const& member, Expansion& out, int depth = 0)
{
    if (depth > 8) {
        ADD_FAILURE() << member << " in " << set_key << " expands without end";
        return;
    }
    auto manifest = map.find(set_key);
    if (manifest == map.end()) {
        ADD_FAILURE() << "no manifest under " << set_key;
        return;
    }
    auto const& m = manifest->second;
    if (auto rule = m.rules.find(member); rule != m.rules.end()) {
        for (auto const& name : rule->second.allowed_commands)
            out.allowed.push_back({set_key, name});
        for (auto const& name : rule->second.denied_commands)
            out.denied.push_back({set_key, name});
        if (rule->second.scope_allow)
            out.scope.insert(out.scope.end(), rule->second.scope_allow->begin(), rule->second.scope_allow->end());
        return;
    }
    shell::PermissionGroup const* group = nullptr;
    if (m.default_group && m.default_group->identifier == member)
        group = &*m.default_group;
    else if (auto found = m.groups.find(member); found != m.groups.end())
        group = &found->second;
    if (group) {
        for (auto const& inner : group->members)
            expand_into(map, set_key, inner, out, depth + 1);
        return;
    }
    // Another set's group: "<set key>:<group>".
    if (auto colon = member.rfind(':'); colon != std::string::npos) {
        expand_into(map, member.substr(0, colon), member.substr(colon + 1), out, depth + 1);
        return;
    }
    ADD_FAILURE() << member << " names nothing in " << set_key;
}

inline Expansion expand(kelvo::ManifestMap const& map, std::string const& set_key, std::string const& member)
{
    Expansion out;
    expand_into(map, set_key, member, out);
    return out;
}

} // namespace manifest_test
