#include "shell/sets/process_set.h"

#include "shell/sets/set_commands.h"

namespace shell {

namespace {

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::ProcessControl);
    if (!command)
        return false;
    if (*command != Command::ProcessRestart)
        return reply_not_supported(message);
    if (auto restarted = message.app().request_restart(); !restarted) {
        message.reply_error(restarted.error());
        return true;
    }
    // The page's call completes; the process ends as soon as the loop gets to it.
    message.reply(nullptr);
    return true;
}

} // namespace

CommandSet process_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::ProcessControl).name), handle};
}

} // namespace shell
