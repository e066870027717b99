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
    message.app().request_restart();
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
