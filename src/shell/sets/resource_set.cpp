/*
 * Carries the one resource command, release. It reads the id, drops the calling page's entry for
 * it from the table and answers null. Any other command of the set is answered as not supported.
 */
#include "shell/sets/resource_set.h"

#include "shell/sets/page_resources.h"
#include "shell/sets/set_commands.h"

namespace shell {

namespace {

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Resource);
    if (!command)
        return false;
    if (*command != Command::ResourceRelease)
        return reply_not_supported(message);
    auto args = message.args();
    if (!args)
        return message.reply_error(args.error()), true;
    auto id = read_resource_id(*args, message.command(), "id");
    if (!id)
        return message.reply_error(id.error()), true;
    auto released = resources_of(message.app()).release(*id, message.caller().window_label);
    if (!released)
        return message.reply_error(released.error()), true;
    // Overwriting the result destroys the released value here, so a tray icon's teardown runs
    // before the page hears back.
    released = Failure{};  // what it showed goes now, before the answer
    message.reply(nullptr);
    return true;
}

} // namespace

CommandSet resource_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::Resource).name), handle};
}

} // namespace shell
