/*
 * Builds the application context on a pthread of its own with an 8 MiB stack. The caller keeps a
 * Handover on its stack, passes its address to the thread and joins before reading it. The thread
 * either stores a context there or writes its failure to standard error and leaves it empty, and
 * the caller turns an empty result into its own failure.
 */
#include "lib/context_thread.h"

#include "config/build_app_context.h"
#include "shell/test_faults.h"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace kelvo {

namespace {

struct Handover {
    shell::AssetTable assets;
    std::optional<AppContext> context;
};

void* thread_entry(void* data)
{
    auto& handover = *static_cast<Handover*>(data);
    pthread_setname_np(pthread_self(), "gen-context");
    // Nothing may leave the thread: a failure becomes the thread's own report.
    try {
        auto built = context_thread_main(std::move(handover.assets));
        if (built)
            handover.context = std::move(built).value();
        else
            std::fprintf(stderr, "start-up thread: %s\n", built.error().c_str());
    } catch (std::exception const& e) {
        std::fprintf(stderr, "start-up thread: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "start-up thread: unknown failure\n");
    }
    return nullptr;
}

} // namespace

shell::Result<AppContext> context_thread_main(shell::AssetTable assets)
{
    if (shell::fault_injected("context"))
        return shell::Failure{"building the context failed (injected)"};
    return build_app_context(std::move(assets));
}

shell::Result<AppContext> build_context_on_startup_thread(shell::AssetTable assets)
{
    Handover handover{std::move(assets), std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // If the stack size is refused, no thread is created and rc carries that error into the
    // failure below.
    int rc = pthread_attr_setstacksize(&attributes, kContextThreadStackSize);
    pthread_t thread{};
    if (rc == 0)
        rc = pthread_create(&thread, &attributes, thread_entry, &handover);
    pthread_attr_destroy(&attributes);
    if (rc != 0)
        return shell::Failure{std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc)};
    if (int joined = pthread_join(thread, nullptr); joined != 0)
        return shell::Failure{std::string("cannot wait for the start-up thread: ") + std::strerror(joined)};
    // An empty context means the build failed, threw or was made to fail on purpose; the thread
    // has already printed the reason.
    if (!handover.context)
        return shell::Failure{"the generated context panicked during creation"};
    return std::move(*handover.context);
}

} // namespace kelvo
