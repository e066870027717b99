/*
 * Answers the page's commands of the Application set. handle returns false for commands of other
 * sets and true once it has replied. Application event listeners live in one EventListeners per
 * application, kept in an AppListenersSlot state. Each window's listeners are removed when that
 * window's page goes, through forget_with_page.
 */
#include "shell/sets/app_set.h"

#include "shell/context/app_context.h"
#include "shell/core/command_args.h"
#include "shell/core/event_listeners.h"
#include "shell/core/shell_version.h"
#include "shell/sets/installer_kind.h"
#include "shell/sets/page_holdings.h"
#include "shell/sets/set_commands.h"

#include <memory>

namespace shell {

namespace {

struct AppListenersSlot {
    std::shared_ptr<EventListeners> listeners;
};

// Each call hands manage a fresh slot and then reads back the slot the application holds.
EventListeners& listeners_of(Application const& app)
{
    app.manage(AppListenersSlot{std::make_shared<EventListeners>()});
    return *app.try_state<AppListenersSlot>()->listeners;
}

void forget_listeners(Application const& app, std::string const& label)
{
    listeners_of(app).remove_window(label);
}

void observe(CommandMessage& message, nlohmann::json const& args)
{
    // The same shape as an event listener's; application events come from no window.
    auto read = read_listen_request(args, message.command());
    if (!read)
        return message.reply_error(read.error());
    auto const& label = message.caller().window_label;
    // Room is checked before anything is registered, so a refused listen leaves no state.
    if (auto room = listeners_of(message.app()).may_add(label); !room)
        return message.reply_error(room.error());
    // This registers removal of the window's listeners for when its page goes.
    forget_with_page(message.app(), label, forget_listeners);
    // The reply is what add returns for the new listener.
    message.reply(listeners_of(message.app()).add(read->event, {}, label, read->handler));
}

void observe_stop(CommandMessage& message, nlohmann::json const& args)
{
    auto read = read_unlisten_request(args, message.command());
    if (!read)
        return message.reply_error(read.error());
    listeners_of(message.app()).remove(read->event, read->id, message.caller().window_label);
    // The answer is null whatever remove found.
    message.reply(nullptr);
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Application);
    if (!command)
        return false;
    auto const& context = message.app().context();
    switch (*command) {
    case Command::AppVersion: message.reply(context.package.version.to_string()); return true;
    case Command::AppName: message.reply(context.package.name); return true;
    case Command::AppIdentifier: message.reply(context.config.identity.identifier); return true;
    case Command::AppShellVersion: message.reply(std::string(kShellVersion)); return true;
    case Command::AppMultiWindow:
        // The GTK backend keeps any number of windows, each under its own label.
        message.reply(true);
        return true;
    case Command::AppBundleKind: {
        auto kind = installer_kind(message.app());
        // With no installer kind, the answer is JSON null.
        message.reply(kind ? nlohmann::json(*kind) : nlohmann::json());
        return true;
    }
    case Command::AppListen:
    case Command::AppUnlisten: {
        // A failure to parse the arguments is replied as the error, and the command still counts
        // as handled.
        auto args = message.args();
        if (!args)
            message.reply_error(args.error());
        else if (*command == Command::AppListen)
            observe(message, *args);
        else
            observe_stop(message, *args);
        return true;
    }
    default:
        // Commands of this set without a case here get the not-supported reply.
        return reply_not_supported(message);
    }
}

} // namespace

CommandSet app_command_set()
{
    // The set's name comes from command_set_info, so it matches the ids command_of checks.
    return CommandSet{std::string(command_set_info(CommandSetId::Application).name), handle};
}

} // namespace shell
