#include "shell/sets/core_command_sets.h"

#include "shell/sets/event_set.h"
#include "shell/sets/set_commands.h"
#include "shell/sets/window_set.h"

namespace shell {

std::vector<CommandSet> core_command_sets()
{
    std::vector<CommandSet> sets;
    for (auto id : {CommandSetId::Application, CommandSetId::Event, CommandSetId::Image,
                    CommandSetId::Menu, CommandSetId::Path, CommandSetId::Resource,
                    CommandSetId::Tray, CommandSetId::WebView, CommandSetId::Window}) {
        if (id == CommandSetId::Event)
            sets.push_back(event_command_set());
        else if (id == CommandSetId::Window)
            sets.push_back(window_command_set());
        else
            // Granted to the page but not carried by this shell: a clear refusal, never a
            // pretended success.
            sets.push_back(unsupported_command_set(id));
    }
    return sets;
}

} // namespace shell
