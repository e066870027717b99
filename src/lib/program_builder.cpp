/*
 * Assembles the application builder. It registers the shell's core command sets, then the updater,
 * process, dialog and file-system sets, and installs the native command handler and the setup
 * step.
 */
#include "lib/program_builder.h"

#include "lib/native_commands.h"
#include "lib/setup_shell.h"
#include "shell/sets/core_command_sets.h"
#include "shell/sets/dialog_set.h"
#include "shell/sets/fs_set.h"
#include "shell/sets/process_set.h"
#include "shell/sets/updater_set.h"

namespace kelvo {

shell::ApplicationBuilder program_builder()
{
    shell::ApplicationBuilder builder;
    // The shell's own sets come first, as the router's order of sets expects.
    for (auto& set : shell::core_command_sets())
        builder.register_set(std::move(set));
    builder.register_set(shell::updater_command_set())
        .register_set(shell::process_command_set())
        .register_set(shell::dialog_command_set())
        .register_set(shell::fs_command_set());
    // dispatch_native_command returns false for names it does not know, leaving them to the
    // router.
    builder.command_handler(dispatch_native_command).setup(setup_shell);
    return builder;
}

} // namespace kelvo
