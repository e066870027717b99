/*
 * Starts the program's application on the test backend for one test and drives its commands the
 * way window main's page would. The constructor builds the program with a notifier hook that hands
 * out the fixture's recording notifier, starts it with a default context, and attaches the
 * recording sink, so tests can read both afterwards. call() dispatches one command, runs the work
 * it posted to the main loop and returns the reply. error_of extracts the text of a failed reply.
 */
#pragma once

#include "config/build_app_context.h"
#include "lib/program_builder.h"
#include "shell/command_message.h"
#include "shell/testing/test_backend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The program's application on the test backend, with a recording notifier and event sink.
struct HostFixture {
    HostFixture()
    {
        auto builder = kelvo::program_builder();
        builder.notifier([this](shell::Application const&) { return notifier; });
        auto built = shell::testing::start(std::move(builder), kelvo::build_app_context({}).value());
        EXPECT_TRUE(built.ok()) << (built ? "" : built.error());
        app = built.value();
        app.set_event_sink(sink);
    }

    // Sends one command as window main's page would, and answers what it was answered.
    shell::CommandReply call(std::string const& command, std::string args = "{}")
    {
        std::optional<shell::CommandReply> answer;
        shell::CommandCaller caller{"main", "main", "kelvo://app", true};
        {
            shell::CommandMessage message(app, command, std::move(args), caller,
                                          [&](shell::CommandReply reply) { answer = std::move(reply); });
            app.dispatch_command(message);
        }
        // A reply the command posts to the main loop arrives only here; without this step answer
        // would stay empty and call() would return the "no answer" error.
        shell::testing::run_posted(app);
        EXPECT_TRUE(answer) << command;
        return answer.value_or(shell::CommandError{"no answer"});
    }

    std::shared_ptr<shell::testing::RecordingNotifier> notifier =
        std::make_shared<shell::testing::RecordingNotifier>();
    std::shared_ptr<shell::testing::RecordingSink> sink =
        std::make_shared<shell::testing::RecordingSink>();
    // Built from nullptr so the member exists before the constructor body, which replaces it with
    // the started application.
    shell::Application app{nullptr};
};

inline std::string error_of(shell::CommandReply const& reply)
{
    // Any reply that is not a CommandError gives an empty string, so a success never matches an
    // expected error text.
    auto const* error = std::get_if<shell::CommandError>(&reply);
    return error ? error->text : std::string();
}
