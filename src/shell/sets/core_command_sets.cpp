#include "shell/sets/core_command_sets.h"

#include "shell/sets/event_set.h"

namespace shell {

// FIXME: each entry is replaced by its set's factory as the set is written; until then its
// commands answer "not found".
std::vector<CommandSet> core_command_sets()
{
    std::vector<CommandSet> sets;
    for (char const* name : {"app", "event", "image", "menu", "path", "resource", "tray", "webview", "window"}) {
        if (std::string_view(name) == "event")
            sets.push_back(event_command_set());
        else
            sets.push_back(CommandSet{name, nullptr});
    }
    return sets;
}

} // namespace shell
