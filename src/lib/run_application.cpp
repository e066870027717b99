#include "lib/run_application.h"

#include "lib/context_thread.h"
#include "lib/embedded_assets.h"
#include "lib/native_commands.h"
#include "lib/setup_shell.h"
#include "shell/builder.h"
#include "shell/fatal.h"

namespace kelvo {

void run_application()
{
    shell::ApplicationBuilder builder;
    // FIXME: the four ready-made sets are named placeholders until each set is written.
    builder.register_set(shell::CommandSet{"updater", nullptr})
        .register_set(shell::CommandSet{"process", nullptr})
        .register_set(shell::CommandSet{"dialog", nullptr})
        .register_set(shell::CommandSet{"fs", nullptr});
    builder.command_handler(dispatch_native_command).setup(setup_shell);

    AppContext context = build_context_on_startup_thread(embedded_asset_table());

    auto built = std::move(builder).build(std::move(context));
    if (!built)
        shell::fatal_exit("error while running the application: " + built.error());
    std::move(built).value().run();
}

} // namespace kelvo
