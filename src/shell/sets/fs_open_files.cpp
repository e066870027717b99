/*
 * Opens page-held files and writes to them. open_file checks the path against the file scope,
 * wraps it in a StagedFile held for the page, and answers with its resource id. write_open_file
 * looks that id up and checks the path again. On the main thread it takes a ticket on the file
 * before queuing the job, so the tickets follow the order of the messages. It then writes on the
 * file work pool and posts the reply back to the main loop.
 */
#include "shell/sets/fs_open_files.h"

#include "shell/core/arg_readers.h"
#include "shell/core/command_args.h"
#include "shell/platform/staged_file.h"
#include "shell/core/worker_pool.h"
#include "shell/sets/file_scope_state.h"
#include "shell/sets/page_resources.h"

#include <exception>

namespace shell {

void open_file(CommandMessage& message)
{
    // Opening takes named arguments only; raw bytes are rejected.
    if (message.has_bytes())
        return message.reply_error(
            invalid_args_text(message.command(), "bytes", "this command takes named arguments"));
    auto args = message.args();
    if (!args)
        return message.reply_error(args.error());
    auto path = read_string_arg(*args, message.command(), "path");
    if (!path)
        return message.reply_error(path.error());
    // When append is absent, open_file uses false.
    auto append = read_optional_bool_arg(*args, message.command(), "append");
    if (!append)
        return message.reply_error(append.error());
    if (auto allowed = file_scope_of(message.app()).check(*path); !allowed)
        return message.reply_error(allowed.error());
    // hold_for_page can refuse, and nothing is on the disk yet at this point.
    auto held = hold_for_page(message, ResourceKind::OpenFile,
                              std::make_shared<StagedFile>(*path, append->value_or(false)));
    if (!held)
        return message.reply_error(held.error());
    message.reply(*held);
}

void write_open_file(CommandMessage& message)
{
    if (!message.has_bytes())
        return message.reply_error(invalid_args_text(
            message.command(), "bytes", "what is written must be sent as raw bytes"));
    auto headers = message.args();
    if (!headers)
        return message.reply_error(headers.error());
    auto file = page_resource<StagedFile>(message, *headers, "id", ResourceKind::OpenFile);
    if (!file)
        return message.reply_error(file.error());
    // The scope may only grow during a run, but the check stays beside every write.
    if (auto allowed = file_scope_of(message.app()).check(file.value()->path()); !allowed)
        return message.reply_error(allowed.error());

    auto app = message.app();
    auto staged = file.value();
    // The ticket is taken on the main thread before the job is queued, so the writes keep the
    // order in which the page sent them.
    auto const ticket = staged->take_ticket();
    try {
        // The message is copied into the job and moved into the main-loop reply, so its bytes stay
        // alive for the write.
        file_work_pool().run([app, message, staged, ticket]() mutable {
            auto const& bytes = message.bytes();
            auto written = staged->write(
                ticket, std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
            app.post_to_main([message = std::move(message), written = std::move(written)] {
                if (written)
                    message.reply(message.bytes().size());
                else
                    message.reply_error(written.error());
            });
        });
    } catch (std::exception const& e) {
        // The ticket must still be served, or every later write would wait for it.
        (void)staged->write(ticket, {});
        message.reply_error("cannot start writing " + staged->path() + ": " + e.what());
    }
}

} // namespace shell
