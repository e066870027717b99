/*
 * Answers the window commands for the window that sent the message. handle finds the caller's
 * window by the label carried in the message and answers the focus, visibility, attention, show
 * and focus commands itself. Any other command goes to answer_query, which answers from the
 * window's and the application's state. A command neither of them knows answers not supported.
 * Argument failures and failing window calls come back as error replies.
 */
#include "shell/sets/window_set.h"

#include "shell/core/arg_readers.h"
#include "shell/core/command_args.h"
#include "shell/sets/display_json.h"
#include "shell/sets/reply_helpers.h"
#include "shell/sets/set_commands.h"

namespace shell {

namespace {

// Only the two exact lowercase strings are accepted. Any other value, such as "Critical", fails
// with a text naming the command and the "kind" argument.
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

// One helper serves every Is… query by picking a field through a member pointer. For example,
// &WindowFlags::maximised replies the maximised field of the flags just read. A failed read
// replies its error instead.
void reply_flag(CommandMessage& message, Window const& window, bool WindowFlags::*flag)
{
    auto flags = window.flags();
    if (flags)
        message.reply(flags.value().*flag);
    else
        message.reply_error(flags.error());
}

// Reads "x" then "y" as numbers. The first failure answers its error and stops; otherwise it
// replies the monitor found at that point.
void locate_display(CommandMessage& message)
{
    auto args = message.args();
    if (!args)
        return message.reply_error(args.error());
    auto x = read_number_arg(*args, message.command(), "x");
    if (!x)
        return message.reply_error(x.error());
    auto y = read_number_arg(*args, message.command(), "y");
    if (!y)
        return message.reply_error(y.error());
    message.reply(
        to_json(message.app().monitor_at({screen_coordinate(*x), screen_coordinate(*y)})));
}

// The queries answered from the application and the window's state; false for the commands
// handled elsewhere.
bool answer_query(CommandMessage& message, Command command, Window const& window)
{
    auto const& app = message.app();
    switch (command) {
    // Activities and scenes are other systems' groupings of windows; X11 has neither.
    case Command::WindowActivityName:
    // WindowActivityName falls through to this case, so both answer null.
    case Command::WindowSceneId: message.reply(nullptr); return true;
    case Command::WindowMonitors: {
        auto all = nlohmann::json::array();
        for (auto const& monitor : app.monitors())
            all.push_back(to_json(monitor));
        message.reply(all);
        return true;
    }
    case Command::WindowCurrentMonitor: reply_result(message, window.current_monitor()); return true;
    case Command::WindowPrimaryMonitor: message.reply(to_json(app.primary_monitor())); return true;
    case Command::WindowMonitorAtPoint: locate_display(message); return true;
    case Command::WindowCursorPosition: {
        auto at = app.cursor_position();
        // A missing cursor position answers JSON null rather than an error.
        message.reply(at ? to_json(*at) : nlohmann::json());
        return true;
    }
    case Command::WindowList: {
        auto labels = nlohmann::json::array();
        for (auto const& each : app.windows())
            labels.push_back(each.label());
        message.reply(labels);
        return true;
    }
    case Command::WindowInnerPosition: reply_result(message, window.inner_position()); return true;
    case Command::WindowInnerSize: reply_result(message, window.inner_size()); return true;
    case Command::WindowOuterPosition: reply_result(message, window.outer_position()); return true;
    case Command::WindowOuterSize: reply_result(message, window.outer_size()); return true;
    case Command::WindowIsOnTop: reply_flag(message, window, &WindowFlags::on_top); return true;
    case Command::WindowIsClosable: reply_flag(message, window, &WindowFlags::closable); return true;
    case Command::WindowIsDecorated: reply_flag(message, window, &WindowFlags::decorated); return true;
    case Command::WindowIsEnabled: reply_flag(message, window, &WindowFlags::enabled); return true;
    case Command::WindowIsFullscreen: reply_flag(message, window, &WindowFlags::fullscreen); return true;
    case Command::WindowIsMaximisable: reply_flag(message, window, &WindowFlags::maximisable); return true;
    case Command::WindowIsMaximised: reply_flag(message, window, &WindowFlags::maximised); return true;
    case Command::WindowIsMinimisable: reply_flag(message, window, &WindowFlags::minimisable); return true;
    case Command::WindowIsMinimised: reply_flag(message, window, &WindowFlags::minimised); return true;
    case Command::WindowIsResizable: reply_flag(message, window, &WindowFlags::resizable); return true;
    case Command::WindowScaleFactor: {
        auto scale = window.scale_factor();
        if (scale)
            message.reply(*scale);
        else
            message.reply_error(scale.error());
        return true;
    }
    case Command::WindowTheme: {
        auto theme = window.theme();
        if (theme)
            message.reply(theme.value() == ColourTheme::Dark ? "dark" : "light");
        else
            message.reply_error(theme.error());
        return true;
    }
    case Command::WindowTitle: message.reply(window.title()); return true;
    case Command::WindowInternalToggleMaximise: reply_result(message, window.toggle_maximised()); return true;
    // Returning false lets handle fall back to answering not supported.
    default: return false;
    }
}

// Returns false only for messages outside the window set. Every message of the set is answered,
// even when the caller's window is gone.
bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Window);
    if (!command)
        return false;
    auto const& label = message.caller().window_label;
    auto window = message.app().window(label);
    // The label comes from the message's caller and not from its arguments. A missing window
    // answers an error but returns true, so no other set takes the message.
    if (!window) {
        message.reply_error("window " + label + " not found");
        return true;
    }
    switch (*command) {
    case Command::WindowIsFocused:
        reply_result(message, window->is_focused());
        return true;
    case Command::WindowIsVisible:
        reply_result(message, window->is_visible());
        return true;
    case Command::WindowRequestAttention: {
        auto kind = read_attention_kind(message);
        if (!kind)
            message.reply_error(kind.error());
        else
            reply_result(message, window->request_attention(*kind));
        return true;
    }
    case Command::WindowShow:
        reply_result(message, window->show());
        return true;
    case Command::WindowFocus:
        reply_result(message, window->set_focus());
        return true;
    default:
        // If answer_query declines the command, it is answered as not supported.
        return answer_query(message, *command, *window) || reply_not_supported(message);
    }
}

} // namespace

CommandSet window_command_set()
{
    // Pairs the Window set's registered name with handle.
    return CommandSet{std::string(command_set_info(CommandSetId::Window).name), handle};
}

} // namespace shell
