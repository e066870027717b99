#include "shell/sets/window_set.h"

#include "shell/core/command_args.h"
#include "shell/sets/set_commands.h"

namespace shell {

namespace {

void reply_with(CommandMessage& message, Result<void> const& done)
{
    if (done)
        message.reply(nullptr);
    else
        message.reply_error(done.error());
}

void reply_with(CommandMessage& message, Result<bool> const& answer)
{
    if (answer)
        message.reply(answer.value());
    else
        message.reply_error(answer.error());
}

Result<AttentionKind> read_attention_kind(CommandMessage const& message)
{
    auto args = message.args();
    if (!args)
        return args.failure();
    auto kind = read_string_arg(*args, message.command(), "kind");
    if (!kind)
        return kind.failure();
    if (*kind == "informational")
        return AttentionKind::Informational;
    if (*kind == "critical")
        return AttentionKind::Critical;
    return Failure{invalid_args_text(message.command(), "kind",
                                     "expected \"informational\" or \"critical\"")};
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Window);
    if (!command)
        return false;
    auto const& label = message.caller().window_label;
    auto window = message.app().window(label);
    if (!window) {
        message.reply_error("window " + label + " not found");
        return true;
    }
    switch (*command) {
    case Command::WindowIsFocused:
        reply_with(message, window->is_focused());
        return true;
    case Command::WindowIsVisible:
        reply_with(message, window->is_visible());
        return true;
    case Command::WindowRequestAttention: {
        auto kind = read_attention_kind(message);
        if (!kind)
            message.reply_error(kind.error());
        else
            reply_with(message, window->request_attention(*kind));
        return true;
    }
    case Command::WindowShow:
        reply_with(message, window->show());
        return true;
    case Command::WindowFocus:
        reply_with(message, window->set_focus());
        return true;
    default:
        return reply_not_supported(message);
    }
}

} // namespace

CommandSet window_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::Window).name), handle};
}

} // namespace shell
