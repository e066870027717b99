#include "shell/sets/dialog_set.h"

#include "shell/core/command_args.h"
#include "shell/save_dialog.h"
#include "shell/sets/file_scope_state.h"
#include "shell/sets/set_commands.h"

#include <memory>
#include <set>

namespace shell {

namespace {

// The windows with a dialog open: one at a time each, for a page that asks for hundreds at
// once would have the host make hundreds of windows.
struct OpenDialogsSlot {
    std::shared_ptr<std::set<std::string, std::less<>>> windows =
        std::make_shared<std::set<std::string, std::less<>>>();
};

std::set<std::string, std::less<>>& open_dialogs(Application const& app)
{
    app.manage(OpenDialogsSlot{});
    return *app.try_state<OpenDialogsSlot>()->windows;
}

// The proposed name only: a folder part would end up as text in the name field.
std::string proposed_name(std::string const& default_path)
{
    auto slash = default_path.find_last_of('/');
    return slash == std::string::npos ? default_path : default_path.substr(slash + 1);
}

void save(CommandMessage& message)
{
    auto args = message.args();
    if (!args)
        return message.reply_error(args.error());
    std::string default_path;
    if (args->contains("defaultPath") && !(*args)["defaultPath"].is_null()) {
        auto given = read_string_arg(*args, message.command(), "defaultPath");
        if (!given)
            return message.reply_error(given.error());
        default_path = std::move(given).value();
    }
    auto window = message.app().window(message.caller().window_label);
    if (!window)
        return message.reply_error("window " + message.caller().window_label + " not found");

    auto const& label = message.caller().window_label;
    if (!open_dialogs(message.app()).insert(label).second)
        return message.reply_error("a dialog is already open over window " + label
                                   + "; one at a time, wait for its answer");
    show_save_dialog(*window, proposed_name(default_path),
                     [message, label](std::optional<std::string> chosen) {
                         open_dialogs(message.app()).erase(label);
                         if (!chosen)
                             return message.reply(nullptr);
                         // Before the answer, so that a write the page sends after it finds
                         // the path allowed.
                         file_scope_of(message.app()).allow(*chosen);
                         message.reply(*chosen);
                     });
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Dialog);
    if (!command)
        return false;
    if (*command != Command::DialogSaveFile)
        return reply_not_supported(message);
    save(message);
    return true;
}

} // namespace

CommandSet dialog_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::Dialog).name), handle};
}

} // namespace shell
