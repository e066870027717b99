/*
 * Builds the parts of a manifest: rules that allow or deny named commands, groups, and a pair of
 * rules for each command. pattern_manifest ties these together. It makes a default group that
 * points at the allowing rules of the given commands, then adds an allowing and a denying rule for
 * every catalogue command of the set. Rules and groups are stored under their own identifiers.
 */
#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

std::string command_name(Command command) { return std::string(shell::command_info(command).name); }

PermissionRule allowing_rule(std::string identifier, std::vector<std::string> commands)
{
    PermissionRule rule;
    rule.identifier = std::move(identifier);
    rule.allowed_commands = std::move(commands);
    return rule;
}

PermissionRule denying_rule(std::string identifier, std::vector<std::string> commands)
{
    PermissionRule rule;
    rule.identifier = std::move(identifier);
    rule.denied_commands = std::move(commands);
    return rule;
}

void add_rule(CommandSetManifest& manifest, PermissionRule rule)
{
    // The key is a copy so the stored rule keeps its identifier too. A later rule with the same
    // identifier replaces the earlier one.
    auto key = rule.identifier;
    manifest.rules.insert_or_assign(std::move(key), std::move(rule));
}

void add_group(CommandSetManifest& manifest, PermissionGroup group)
{
    auto key = group.identifier;
    manifest.groups.insert_or_assign(std::move(key), std::move(group));
}

PermissionGroup group(std::string identifier, std::vector<std::string> members)
{
    // Groups carry a description field that no group of this program fills.
    return PermissionGroup{std::move(identifier), std::string(), std::move(members)};
}

PermissionGroup default_group_allowing(std::span<Command const> members)
{
    std::vector<std::string> ids;
    // Each command yields exactly one identifier, kept in the caller's order, so the reserve
    // matches the final size.
    ids.reserve(members.size());
    for (Command command : members)
        ids.push_back(shell::allow_rule_id(command));
    return group(std::string(shell::kDefaultGroup), std::move(ids));
}

void add_command_rules(CommandSetManifest& manifest, CommandSetId set)
{
    // Each rule names its command alone, so a set of two commands yields four rules: two allowing
    // and two denying.
    for (auto const& info : shell::commands())
        if (info.set == set)
            add_rule(manifest, allowing_rule(shell::allow_rule_id(info.command), {command_name(info.command)}));
    for (auto const& info : shell::commands())
        if (info.set == set)
            add_rule(manifest, denying_rule(shell::deny_rule_id(info.command), {command_name(info.command)}));
}

CommandSetManifest pattern_manifest(CommandSetId set, std::span<Command const> default_members)
{
    CommandSetManifest manifest;
    manifest.default_group = default_group_allowing(default_members);
    add_command_rules(manifest, set);
    return manifest;
}

} // namespace kelvo::manifests
