/*
 * Decides whether a caller may run a command by narrowing the table's denial entries and grant
 * entries for that command to those that apply to the caller. One applying denial refuses the
 * call, whatever grants exist. Otherwise the applying grants are returned, and an empty set of
 * them also refuses.
 */
#include "shell/core/permission_check.h"

#include <algorithm>
#include <iterator>

namespace shell {

namespace {

bool any_matches(std::vector<GlobPattern> const& patterns, std::string_view label)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](GlobPattern const& pattern) { return pattern.matches(label); });
}

bool context_matches(ExecutionContext const& context, CommandCaller const& caller)
{
    // A local context admits only local callers. A remote context admits only non-local callers
    // whose origin its URL pattern matches; remote_url is non-null exactly when the context is not
    // local.
    if (context.is_local())
        return caller.local;
    return !caller.local && context.remote_url()->matches(caller.origin);
}

bool applies(PermissionEntry const& entry, CommandCaller const& caller)
{
    // An entry with no window patterns and no web-view patterns never applies.
    bool labelled = any_matches(entry.window_patterns, caller.window_label)
                    || any_matches(entry.webview_patterns, caller.web_view_label);
    return labelled && context_matches(entry.context, caller);
}

std::vector<PermissionEntry> applying(GrantMap const& map, std::string_view command,
                                      CommandCaller const& caller)
{
    std::vector<PermissionEntry> out;
    auto it = map.find(command);
    if (it != map.end())
        std::copy_if(it->second.begin(), it->second.end(), std::back_inserter(out),
                     [&](PermissionEntry const& entry) { return applies(entry, caller); });
    return out;
}

} // namespace

std::string not_allowed_error(std::string_view command)
{
    return "Command " + std::string(command) + " not allowed";
}

Result<std::vector<PermissionEntry>> authorize(PermissionTable const& table,
                                               std::string_view command,
                                               CommandCaller const& caller)
{
    if (!applying(table.denied_commands, command, caller).empty())
        return Failure{not_allowed_error(command)};
    auto granted = applying(table.resolved_grants, command, caller);
    if (granted.empty())
        return Failure{not_allowed_error(command)};
    return granted;
}

} // namespace shell
