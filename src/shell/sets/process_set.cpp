#include "shell/sets/process_set.h"

#include "shell/core/command_args.h"
#include "shell/sets/set_commands.h"

namespace shell {

namespace {

// `{ code }`: the process's exit status, which the system keeps to one byte, so only 0-255.
void exit_with_code(CommandMessage& message)
{
    auto const* args = args_or_reply(message);
    if (!args)
        return;
    auto code = read_i64_arg(*args, message.command(), "code");
    if (!code)
        return message.reply_error(code.error());
    if (*code < 0 || *code > 255)
        return message.reply_error(
            invalid_args_text(message.command(), "code", "an exit code is 0 to 255"));
    // The loop ends after this answer is out, through the same way out as a quit.
    message.app().request_exit(static_cast<int>(*code));
    message.reply(nullptr);
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::ProcessControl);
    if (!command)
        return false;
    if (*command == Command::ProcessExit) {
        exit_with_code(message);
        return true;
    }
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
