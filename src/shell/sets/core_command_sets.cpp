/*
 * Builds the shell's core command sets. core_command_sets walks a fixed list of nine set ids and
 * asks core_set for each one, which calls the matching factory from that set's own file.
 */
#include "shell/sets/core_command_sets.h"

#include "shell/sets/app_set.h"
#include "shell/sets/event_set.h"
#include "shell/sets/image_set.h"
#include "shell/sets/menu_set.h"
#include "shell/sets/path_set.h"
#include "shell/sets/resource_set.h"
#include "shell/sets/set_commands.h"
#include "shell/sets/tray_set.h"
#include "shell/sets/webview_set.h"
#include "shell/sets/window_set.h"

namespace shell {

namespace {

// Maps one set id to its factory, building a fresh set on every call; any id without a case here
// gets the set that refuses its commands.
CommandSet core_set(CommandSetId id)
{
    switch (id) {
    case CommandSetId::Application: return app_command_set();
    case CommandSetId::Image: return image_command_set();
    case CommandSetId::Menu: return menu_command_set();
    case CommandSetId::Path: return path_command_set();
    case CommandSetId::Resource: return resource_command_set();
    case CommandSetId::Tray: return tray_command_set();
    case CommandSetId::WebView: return webview_command_set();
    case CommandSetId::Event: return event_command_set();
    case CommandSetId::Window: return window_command_set();
    default:
        // Granted to the page but not carried by this shell: a clear refusal, never a
        // pretended success.
        return unsupported_command_set(id);
    }
}

} // namespace

std::vector<CommandSet> core_command_sets()
{
    std::vector<CommandSet> sets;
    // The vector keeps this list's order, application first and window last.
    for (auto id : {CommandSetId::Application, CommandSetId::Event, CommandSetId::Image,
                    CommandSetId::Menu, CommandSetId::Path, CommandSetId::Resource,
                    CommandSetId::Tray, CommandSetId::WebView, CommandSetId::Window})
        sets.push_back(core_set(id));
    return sets;
}

} // namespace shell
