/*
 * Holds helpers shared by the command sets: matching a message to a set through the catalogue,
 * reading arguments or answering their failure, and building the not-supported answer.
 */
#include "shell/sets/set_commands.h"

namespace shell {

std::optional<Command> command_of(CommandMessage const& message, CommandSetId set)
{
    auto command = find_command(message.command());
    // An unknown command and a command of another set both give nullopt.
    if (!command || command_info(*command).set != set)
        return std::nullopt;
    return command;
}

std::string not_supported_text(std::string_view identifier)
{
    return "Command " + std::string(identifier) + " not supported";
}

bool reply_not_supported(CommandMessage& message)
{
    message.reply_error(not_supported_text(message.command()));
    return true;
}

CommandSet unsupported_command_set(CommandSetId set)
{
    return CommandSet{std::string(command_set_info(set).name), [set](CommandMessage& message) {
                          // Gives false when the command is not in this set, so the router looks
                          // further. Otherwise the command is answered as not supported and true
                          // is returned.
                          return command_of(message, set) && reply_not_supported(message);
                      }};
}

} // namespace shell

namespace shell {

nlohmann::json const* args_or_reply(CommandMessage& message)
{
    auto args = message.args();
    if (!args) {
        message.reply_error(args.error());
        return nullptr;
    }
    return &*args;
}

} // namespace shell
