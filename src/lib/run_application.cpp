#include "lib/run_application.h"

#include "lib/context_thread.h"
#include "lib/embedded_assets.h"
#include "lib/native_commands.h"
#include "lib/setup_shell.h"
#include "shell/builder.h"
#include "shell/sets/dialog_set.h"
#include "shell/sets/fs_set.h"
#include "shell/sets/process_set.h"
#include "shell/sets/updater_set.h"

namespace kelvo {

shell::Result<void> run_application()
{
    shell::ApplicationBuilder builder;
    builder.register_set(shell::updater_command_set())
        .register_set(shell::process_command_set())
        .register_set(shell::dialog_command_set())
        .register_set(shell::fs_command_set());
    builder.command_handler(dispatch_native_command).setup(setup_shell);

    auto context = build_context_on_startup_thread(embedded_asset_table());
    if (!context)
        return context.failure();

    auto built = std::move(builder).build(std::move(context).value());
    if (!built)
        return shell::Failure{"error while running the application: " + built.error()};
    return std::move(built).value().run();
}

} // namespace kelvo
