#include "lib/run_application.h"

#include "lib/context_thread.h"
#include "lib/embedded_assets.h"
#include "lib/native_commands.h"
#include "lib/setup_shell.h"
#include "shell/builder.h"
#include "shell/fatal.h"
#include "shell/sets/dialog_set.h"
#include "shell/sets/fs_set.h"
#include "shell/sets/process_set.h"
#include "shell/sets/updater_set.h"

namespace kelvo {

void run_application()
{
    shell::ApplicationBuilder builder;
    builder.register_set(shell::updater_command_set())
        .register_set(shell::process_command_set())
        .register_set(shell::dialog_command_set())
        .register_set(shell::fs_command_set());
    builder.command_handler(dispatch_native_command).setup(setup_shell);

    AppContext context = build_context_on_startup_thread(embedded_asset_table());

    auto built = std::move(builder).build(std::move(context));
    if (!built)
        shell::fatal_exit("error while running the application: " + built.error());
    std::move(built).value().run();
}

} // namespace kelvo
