#include "shell/sets/core_command_sets.h"

namespace shell {

// FIXME: each entry is replaced by its set's factory as the set is written; until then its
// commands answer "not found".
std::vector<CommandSet> core_command_sets()
{
    std::vector<CommandSet> sets;
    for (char const* name : {"app", "event", "image", "menu", "path", "resource", "tray", "webview", "window"})
        sets.push_back(CommandSet{name, nullptr});
    return sets;
}

} // namespace shell
