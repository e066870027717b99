#include "shell/sets/fs_set.h"

#include "shell/platform/atomic_file.h"
#include "shell/core/command_args.h"
#include "shell/core/worker_pool.h"
#include "shell/sets/file_scope_state.h"
#include "shell/sets/fs_open_files.h"
#include "shell/sets/set_commands.h"

#include <exception>
#include <memory>
#include <string_view>

namespace shell {

namespace {

void write_file(CommandMessage& message)
{
    if (!message.has_bytes())
        return message.reply_error(invalid_args_text(
            message.command(), "bytes", "the file's contents must be sent as raw bytes"));
    auto headers = message.args();
    if (!headers)
        return message.reply_error(headers.error());
    auto path = read_string_arg(*headers, message.command(), "path");
    if (!path)
        return message.reply_error(path.error());
    if (auto allowed = file_scope_of(message.app()).check(*path); !allowed)
        return message.reply_error(allowed.error());

    // The message's bytes never change after it was made, so the worker may read them while
    // the main thread goes on; only the answer goes back to the main thread.
    auto app = message.app();
    try {
        // The program's end waits for the write (quit and restart leave no half-written file).
        // Shared: a queued job must be copyable; the write still counts until the job is gone.
        file_work_pool().run([app, message, path = *path,
                              pending = std::make_shared<PendingWrite>()]() mutable {
            auto const& bytes = message.bytes();
            auto written = replace_file_contents(
                path, std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
            app.post_to_main([message = std::move(message), written = std::move(written)] {
                if (written)
                    message.reply(nullptr);
                else
                    message.reply_error(written.error());
            });
        });
    } catch (std::exception const& e) {
        message.reply_error("cannot start writing " + *path + ": " + e.what());
    }
}

bool handle(CommandMessage& message)
{
    auto command = command_of(message, CommandSetId::FileSystem);
    if (!command)
        return false;
    switch (*command) {
    case Command::FsWriteFile: write_file(message); return true;
    case Command::FsOpen: open_file(message); return true;
    case Command::FsWrite: write_open_file(message); return true;
    default: return reply_not_supported(message);
    }
}

} // namespace

CommandSet fs_command_set()
{
    return CommandSet{std::string(command_set_info(CommandSetId::FileSystem).name), handle};
}

} // namespace shell
