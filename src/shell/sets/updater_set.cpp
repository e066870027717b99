/*
 * Runs the updater commands: checking for an update, downloading its package, installing it, or
 * downloading and installing in one call. Settings and bookkeeping stay on the main thread.
 * Network and file work runs on a worker thread through off_main, whose result is posted back to
 * the main thread before the page is answered. Offers live in an UpdateHandles hub under numeric
 * handles. check adds an entry, a download stages its package on that entry and answers what stage
 * gives, and install needs both the handle and a matching "bytes". An entry's busy flag stops two
 * workers from running on one update.
 */
#include "shell/sets/updater_set.h"

#include "shell/context/app_context.h"
#include "shell/command_message.h"
#include "shell/core/channel_script.h"
#include "shell/core/command_args.h"
#include "shell/sets/set_commands.h"
#include "shell/updater/exit_stop.h"
#include "shell/updater/installer_kind.h"
#include "shell/updater/package_download.h"
#include "shell/updater/package_install.h"
#include "shell/updater/update_check.h"
#include "shell/updater/update_handles.h"
#include "shell/updater_seams.h"

#include <exception>
#include <memory>
#include <thread>

namespace shell {

namespace {

using namespace shell::updater;

// Main thread only.
struct UpdaterHubSlot {
    std::shared_ptr<UpdateHandles> hub;
};

UpdateHandles& hub_of(Application const& app)
{
    // Every call after the first finds the stored hub.
    if (auto const* slot = app.try_state<UpdaterHubSlot>())
        return *slot->hub;
    // First call only: the HTTPS client is set up and workers are arranged to stop at exit, both
    // before the hub is stored.
    init_https_client();
    stop_workers_at_exit();
    app.manage(UpdaterHubSlot{std::make_shared<UpdateHandles>()});
    return *app.try_state<UpdaterHubSlot>()->hub;
}

Result<UpdaterConfig> config_of(Application const& app)
{
    auto const& context = app.context();
    auto const& plugins = context.config.plugins;
    auto settings = plugins.find(kelvo::kUpdaterPluginKey);
    // Missing settings, or settings that are not an object, mean the updater is not configured.
    if (settings == plugins.end() || !settings->is_object())
        return Failure{"the updater is not configured"};
    auto endpoints = settings->find("endpoints");
    auto pubkey = settings->find("pubkey");
    // Requires exactly one endpoint, given as a string, and a string public key. Any other shape
    // is refused.
    if (endpoints == settings->end() || !endpoints->is_array() || endpoints->size() != 1
        || !(*endpoints)[0].is_string() || pubkey == settings->end() || !pubkey->is_string())
        return Failure{"the updater's settings are not readable"};
    UpdaterConfig config;
    // A test endpoint, when one is set, replaces the configured endpoint.
    config.endpoint = test_update_endpoint().value_or((*endpoints)[0].get<std::string>());
    config.pubkey = pubkey->get<std::string>();
    config.current_version = context.package.version;
    config.installer_kind = recorded_installer_kind();
    std::string product = context.package.name;
    // Spaces in the product name become dashes, so the name "My App" gives the user-agent product
    // "My-App".
    for (char& c : product)
        if (c == ' ')
            c = '-';
    config.https.user_agent = product + "/" + context.package.version.to_string();
    config.https.ca_file = test_update_ca_file();
    if (auto window = test_update_stall_seconds())
        config.https.stall_seconds = *window;
    return config;
}

nlohmann::json offer_answer(std::int64_t handle, UpdateOffer const& offer)
{
    // An absent date or absent notes are sent as null.
    auto optional = [](std::optional<std::string> const& text) {
        return text ? nlohmann::json(*text) : nlohmann::json();
    };
    return {{"handle", handle},          {"currentVersion", offer.current_version},
            {"version", offer.version},  {"date", optional(offer.date)},
            {"body", optional(offer.notes)}, {"rawJson", offer.raw}};
}

// Runs work on a thread of its own; its answer goes back to the main thread.
template <class Work, class Done>
void off_main(CommandMessage& message, Work work, Done done)
{
    // Taken by value so that both the worker and the posted callback can use the application after
    // this call returns.
    auto app = message.app();
    try {
        // The same flag goes to the worker's CountedWorker and, with the thread, to keep_worker.
        auto body_done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([app, work = std::move(work), done = std::move(done), body_done]() mutable {
            CountedWorker const counted(body_done);
            // work runs on the worker thread; done runs only later, on the main thread, through
            // post_to_main.
            auto result = work();
            app.post_to_main([done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
            });
        });
        keep_worker(std::move(thread), std::move(body_done));
    } catch (std::exception const& e) {
        message.reply_error(std::string("cannot start the updater: ") + e.what());
    }
}

void check(CommandMessage& message)
{
    // Settings are read on the main thread; the worker gets its own copy.
    auto config = config_of(message.app());
    if (!config)
        return message.reply_error(config.error());
    off_main(
        message, [config = std::move(config).value()] { return check_for_update(config); },
        [message](Result<std::optional<UpdateOffer>> checked) {
            if (!checked)
                return message.reply_error(checked.error());
            // When there is no update, the answer is null.
            if (!*checked)
                return message.reply(nullptr);
            auto& hub = hub_of(message.app());
            // The offer moves into the hub. If the hub refuses it, the page gets the hub's reason.
            auto handle = hub.add(std::move(**checked));
            if (!handle)
                return message.reply_error(handle.error());
            // The answer is built from the offer as the hub stored it.
            message.reply(offer_answer(*handle, hub.find(*handle)->offer));
        });
}

// Progress of a download, on the page's channel in the calling window. The reports arrive
// already gathered (ProgressCoalescer), so the main loop gets a few posts per second at most.
DownloadProgress progress_for(Application const& app, std::string window_label,
                              std::optional<std::int64_t> channel)
{
    // Without a channel, the progress reports go nowhere.
    if (!channel)
        return {};
    auto send = [app, window_label, channel](nlohmann::json message) {
        // Each report is posted to the main thread and is dropped if the window has closed
        // meanwhile.
        app.post_to_main([app, window_label, channel, message = std::move(message)] {
            if (auto window = app.window(window_label))
                (void)window->web_view().evaluate(channel_script(*channel, message));
        });
    };
    return DownloadProgress{
        [send](std::optional<std::uint64_t> total) {
            // The total is null when it is not known.
            send({{"kind", "started"}, {"total", total ? nlohmann::json(*total) : nlohmann::json()}});
        },
        [send](std::uint64_t chunk) { send({{"kind", "chunk"}, {"length", chunk}}); }};
}

enum class Steps { Download, Install, Both };

// What the worker hands back: the downloaded package (download) or nothing (installed).
using StepsDone = Result<std::shared_ptr<StagedPackage>>;

StepsDone run_steps(UpdaterConfig const& config, PackageChoice const& package,
                    DownloadProgress const& progress, std::shared_ptr<StagedPackage> staged,
                    Steps steps)
{
    auto executable = running_executable();
    if (!executable)
        return executable.failure();
    // Download and Both fetch the package with the configured public key, and the result replaces
    // the staged package.
    if (steps != Steps::Install) {
        auto downloaded = download_package(package, config.pubkey, *executable, config.https, progress);
        if (!downloaded)
            return downloaded.failure();
        staged = std::move(downloaded).value();
    }
    if (steps != Steps::Download) {
        // Install and Both install the staged package; for Install alone, that package comes from
        // an earlier download.
        if (auto installed = install_package(*staged, *executable); !installed)
            return installed.failure();
        // Installed: the file now is the executable; nothing is left to remove or install.
        return std::shared_ptr<StagedPackage>();
    }
    // Download alone hands the staged package back for the hub to keep.
    return staged;
}

void download_or_install(CommandMessage& message, nlohmann::json const& args, Steps steps)
{
    auto handle = read_i64_arg(args, message.command(), "handle");
    if (!handle)
        return message.reply_error(handle.error());
    std::optional<std::int64_t> channel;
    // onEvent is read only when a download step runs; Install takes no progress channel.
    if (steps != Steps::Install && args.contains("onEvent")) {
        auto read = read_i64_arg(args, message.command(), "onEvent");
        if (!read)
            return message.reply_error(read.error());
        channel = *read;
    }
    auto& hub = hub_of(message.app());
    auto* entry = hub.find(*handle);
    if (!entry)
        return message.reply_error(
            invalid_args_text(message.command(), "handle", "no update has this handle"));
    // Install requires that this update was downloaded and that "bytes" matches the handle that
    // download produced.
    if (steps == Steps::Install) {
        auto bytes = read_i64_arg(args, message.command(), "bytes");
        if (!bytes)
            return message.reply_error(bytes.error());
        if (!entry->staged || *bytes != entry->bytes_handle)
            return message.reply_error(invalid_args_text(
                message.command(), "bytes", "no download of this update has this handle"));
    }
    // A second request while a worker is running on this entry is refused.
    if (entry->busy)
        return message.reply_error("this update is already being downloaded or installed");
    auto config = config_of(message.app());
    if (!config)
        return message.reply_error(config.error());

    // Set before the worker starts. It is cleared only when a download alone succeeds; every other
    // ending releases the entry.
    entry->busy = true;
    auto progress = progress_for(message.app(), message.caller().window_label, channel);
    // Only Install hands over an existing package; the other steps download their own.
    auto staged = steps == Steps::Install ? entry->staged : nullptr;
    auto work = [config = std::move(config).value(), package = entry->offer.package, progress,
                 staged = std::move(staged), steps]() mutable {
        return run_steps(config, package, progress, std::move(staged), steps);
    };
    off_main(message, std::move(work),
             [message, handle = *handle, steps, channel](StepsDone done) {
                 auto& hub = hub_of(message.app());
                 // Looked up again, since the entry may have gone while the worker ran.
                 auto* entry = hub.find(handle);
                 // Installed or failed: the handle has served; a failed download or install
                 // takes its file with it.
                 if (!done || steps != Steps::Download || !entry) {
                     // Reached when the work failed, when Install or Both succeeded, or when the
                     // entry has gone. A successful Both, for example, releases the handle and
                     // answers null.
                     hub.release(handle);
                     if (!done)
                         return message.reply_error(done.error());
                 }
                 nlohmann::json answer = nullptr;
                 if (steps == Steps::Download && entry) {
                     entry->busy = false;
                     // The downloaded package is kept on the entry, and what stage answers becomes
                     // the reply.
                     answer = hub.stage(*entry, std::move(done).value());
                 }
                 // The channel hears "done" only after success, because a failure has already
                 // returned above.
                 if (channel) {
                     if (auto window = message.app().window(message.caller().window_label))
                         (void)window->web_view().evaluate(
                             channel_script(*channel, {{"kind", "done"}}));
                 }
                 message.reply(answer);
             });
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::Updater);
    if (!command)
        return false;
    // Made here, on the main thread, before any worker starts a transfer.
    (void)hub_of(message.app());
    auto const* args = args_or_reply(message);
    if (!args)
        return true;
    switch (*command) {
    case Command::UpdaterCheck:
        check(message);
        break;
    case Command::UpdaterDownload:
        download_or_install(message, *args, Steps::Download);
        break;
    case Command::UpdaterInstall:
        download_or_install(message, *args, Steps::Install);
        break;
    case Command::UpdaterDownloadAndInstall:
        download_or_install(message, *args, Steps::Both);
        break;
    // A command of the set without a case here gives false, leaving the message unclaimed.
    default:
        return false;
    }
    return true;
}

} // namespace

CommandSet updater_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::Updater).name), handle};
}

} // namespace shell
