#include "lib/run_application.h"

#include "lib/context_thread.h"
#include "lib/embedded_assets.h"
#include "lib/program_builder.h"

namespace kelvo {

shell::Result<void> run_application()
{
    auto builder = program_builder();

    auto context = build_context_on_startup_thread(embedded_asset_table());
    if (!context)
        return context.failure();

    auto built = std::move(builder).build(std::move(context).value());
    if (!built)
        return shell::Failure{"error while running the application: " + built.error()};
    return std::move(built).value().run();
}

} // namespace kelvo
