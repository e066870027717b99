/*
 * Answers the web-view commands. handle picks this set's command out of a message and answers the
 * view list from every window of the application. For any other command it finds the caller's own
 * window by the label the message carries, then queries or changes that window's web view.
 * Messages of other sets are passed over by returning false.
 */
#include "shell/sets/webview_set.h"

#include "shell/core/arg_readers.h"
#include "shell/sets/display_json.h"
#include "shell/sets/reply_helpers.h"
#include "shell/sets/set_commands.h"

namespace shell {

namespace {

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::WebView);
    if (!command)
        return false;
    auto const& app = message.app();
    // The view list is answered before the caller's window is looked up, so it does not depend on
    // that window existing.
    if (*command == Command::ViewList) {
        auto views = nlohmann::json::array();
        for (auto const& window : app.windows())
            views.push_back({{"label", window.web_view().label()}, {"windowLabel", window.label()}});
        message.reply(views);
        return true;
    }
    auto window = app.window(message.caller().window_label);
    if (!window) {
        message.reply_error("window " + message.caller().window_label + " not found");
        return true;
    }
    auto view = window->web_view();
    switch (*command) {
    case Command::ViewPosition: reply_result(message, view.position()); return true;
    case Command::ViewSize: reply_result(message, view.size()); return true;
    case Command::ViewDevTools: {
        auto args = message.args();
        if (!args)
            return message.reply_error(args.error()), true;
        auto open = read_bool_arg(*args, message.command(), "open");
        if (!open)
            return message.reply_error(open.error()), true;
        reply_result(message, view.set_inspector_open(*open));
        return true;
    }
    default: return reply_not_supported(message);
    }
}

} // namespace

CommandSet webview_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::WebView).name), handle};
}

} // namespace shell
