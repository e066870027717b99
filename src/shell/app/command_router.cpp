#include "shell/app/command_router.h"

#include "shell/command_message.h"
#include "shell/core/command_catalogue.h"
#include "shell/core/permission_gate.h"

#include <algorithm>

namespace shell {

namespace {

void answer_not_found(CommandMessage& message)
{
    message.reply_error("Command " + message.command() + " not found");
}

// Handlers are user code behind a C callback: nothing they throw may escape.
bool run_handler(CommandHandler const& handler, CommandMessage& message)
{
    try {
        return handler && handler(message);
    } catch (std::exception const& e) {
        message.reply_error(std::string("Command ") + message.command() + " failed: " + e.what());
        return true;
    } catch (...) {
        message.reply_error("Command " + message.command() + " failed");
        return true;
    }
}

bool catalogued_set(std::string_view name)
{
    auto const sets = command_sets();
    return std::any_of(sets.begin(), sets.end(),
                       [&](CommandSetInfo const& info) { return info.name == name; });
}

} // namespace

void route_command(CommandRoutes const& routes, PermissionTable const& permissions,
                   CommandMessage& message)
{
    std::string const& name = message.command();
    if (!name.starts_with(kSetCommandPrefix)) {
        if (!run_handler(routes.app_handler, message))
            answer_not_found(message);
        return;
    }
    std::string_view rest = std::string_view(name).substr(kSetCommandPrefix.size());
    auto slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == rest.size())
        return answer_not_found(message);
    std::string_view set_name = rest.substr(0, slash);
    auto const set = std::find_if(routes.sets.begin(), routes.sets.end(),
                                  [&](CommandSet const& s) { return s.name == set_name; });
    // Whether a known set is present in this shell is none of an ungranted caller's business:
    // the permission check answers first, for registered and unregistered sets alike.
    if (set == routes.sets.end() && !catalogued_set(set_name))
        return answer_not_found(message);
    if (auto allowed = check_permission(permissions, name, message.caller()); !allowed)
        return message.reply_error(allowed.error());
    if (set == routes.sets.end() || !run_handler(set->handler, message))
        answer_not_found(message);
}

} // namespace shell
