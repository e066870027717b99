#pragma once

#include "shell/core/command_catalogue.h"
#include "shell/core/permission_table.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The pieces every manifest is made of, and the pattern most sets follow: for each command an
// allowing and a denying rule that name that command alone.
namespace kelvo::manifests {

using shell::Command;
using shell::CommandSetId;
using shell::CommandSetManifest;
using shell::PermissionGroup;
using shell::PermissionRule;

std::string command_name(Command command);

PermissionRule allowing_rule(std::string identifier, std::vector<std::string> commands);
PermissionRule denying_rule(std::string identifier, std::vector<std::string> commands);

// Stores the rule under its own identifier.
void add_rule(CommandSetManifest& manifest, PermissionRule rule);
void add_group(CommandSetManifest& manifest, PermissionGroup group);

PermissionGroup group(std::string identifier, std::vector<std::string> members);

// The default group, naming the allowing rules of these commands in this order.
PermissionGroup default_group_allowing(std::span<Command const> members);

// Every command of the set gets its allowing and then its denying rule.
void add_command_rules(CommandSetManifest& manifest, CommandSetId set);

// A set that follows the pattern with no exception.
CommandSetManifest pattern_manifest(CommandSetId set, std::span<Command const> default_members);

} // namespace kelvo::manifests
