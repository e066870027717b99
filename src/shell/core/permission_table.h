#pragma once

#include "shell/core/glob_pattern.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The records the bridge decides with: which commands of the ready-made sets a window may call,
// and the permission manifests those grants were made from.
namespace shell {

// Where a request must come from for an entry to apply.
class ExecutionContext {
public:
    // The program's own page origin.
    static ExecutionContext local() { return ExecutionContext(std::nullopt); }
    // A page from elsewhere whose address matches the pattern.
    static ExecutionContext remote(GlobPattern url) { return ExecutionContext(std::move(url)); }

    bool is_local() const { return !m_remote_url.has_value(); }
    GlobPattern const* remote_url() const { return m_remote_url ? &*m_remote_url : nullptr; }

    friend bool operator==(ExecutionContext const&, ExecutionContext const&) = default;

private:
    explicit ExecutionContext(std::optional<GlobPattern> url) : m_remote_url(std::move(url)) {}
    std::optional<GlobPattern> m_remote_url;
};

// One grant (or denial, by the map that holds it) of one command.
struct PermissionEntry {
    ExecutionContext context = ExecutionContext::local();
    std::vector<GlobPattern> window_patterns;
    std::vector<GlobPattern> webview_patterns;
    std::optional<std::uint64_t> scope_key;

    friend bool operator==(PermissionEntry const&, PermissionEntry const&) = default;
};

// Command identifier → the entries for it, never an empty list.
using GrantMap = std::map<std::string, std::vector<PermissionEntry>, std::less<>>;

struct PermissionScope {
    std::vector<nlohmann::json> allow;
    std::vector<nlohmann::json> deny;
};

struct PermissionRule {
    std::string identifier;
    std::vector<std::string> allowed_commands;
    std::vector<std::string> denied_commands;
    std::optional<std::vector<nlohmann::json>> scope_allow;
    std::optional<std::vector<nlohmann::json>> scope_deny;
    std::optional<std::vector<std::string>> platforms;
    std::optional<std::string> description;
    std::optional<std::uint64_t> version;
};

struct PermissionGroup {
    std::string identifier;
    std::string description;
    std::vector<std::string> members;   // in their given order, never sorted
};

struct CommandSetManifest {
    std::optional<PermissionGroup> default_group;
    std::map<std::string, PermissionRule, std::less<>> rules;
    std::map<std::string, PermissionGroup, std::less<>> groups;
    std::optional<nlohmann::json> global_scope_schema;
};

struct PermissionTable {
    std::map<std::string, CommandSetManifest, std::less<>> manifests;   // by set key
    GrantMap resolved_grants;
    GrantMap denied_commands;
    std::map<std::uint64_t, PermissionScope> command_scopes;
    std::map<std::string, PermissionScope, std::less<>> global_scopes;   // by set key
    // Whether the application's own commands need grants too.
    bool own_permissions = false;
};

} // namespace shell
