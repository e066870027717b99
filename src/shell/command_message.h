#pragma once

#include "shell/application.h"
#include "shell/core/command_caller.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace shell {

// The answer to one command: a JSON value, or an error text the page's call rejects with.
struct CommandError {
    std::string text;
};
// An answer already written as JSON text, by a worker: serialising a large one would hold the
// main loop.
struct CommandJsonText {
    std::string text;
};
using CommandReply = std::variant<nlohmann::json, CommandError, CommandJsonText>;

// How deeply a command's arguments may nest (the arguments object itself is the first
// level). Deeper text is refused as it is read, so that nothing after it (copies, answers,
// event scripts) walks an unbounded depth.
inline constexpr int kMaxArgumentDepth = 128;

// One command from the page. Copies share one answer: the first reply wins, later ones are
// ignored, and a message whose last copy goes away unanswered answers with an error so that
// the page's call never hangs. Main thread only, like everything that touches the bridge.
class CommandMessage {
public:
    using ReplySink = std::function<void(CommandReply)>;

    // A command with named arguments, given as JSON text.
    CommandMessage(Application app, std::string command, std::string args_json,
                   CommandCaller caller, ReplySink sink);
    // A command carrying raw bytes (a file write); its named arguments travel as headers.
    CommandMessage(Application app, std::string command, std::vector<std::uint8_t> bytes,
                   std::string headers_json, CommandCaller caller, ReplySink sink);

    std::string const& command() const { return m_state->command; }
    CommandCaller const& caller() const { return m_state->caller; }
    Application const& app() const { return m_state->app; }

    bool has_bytes() const { return m_state->has_bytes; }
    // The JSON text of the named arguments (of the headers for a bytes message).
    std::string const& args_text() const { return m_state->args_text; }
    // The named arguments, parsed once and kept by the message; an object, or a failure (the
    // invalid-argument text with the JSON reader's reason) when the text is not a JSON object
    // or nests deeper than kMaxArgumentDepth.
    Result<nlohmann::json const&> args() const;
    std::vector<std::uint8_t> const& bytes() const { return m_state->bytes; }

    void reply(nlohmann::json value) const;
    void reply_error(std::string text) const;
    // `json_text` must be one valid JSON value; it goes to the page as it is.
    void reply_json_text(std::string json_text) const;
    bool replied() const { return m_state->answered; }

private:
    struct State {
        State() = default;
        State(State const&) = delete;
        State& operator=(State const&) = delete;
        Application app{nullptr};
        std::string command;
        std::string args_text;
        std::vector<std::uint8_t> bytes;
        bool has_bytes = false;
        CommandCaller caller;
        ReplySink sink;
        bool answered = false;
        std::optional<Result<nlohmann::json>> parsed;  // filled by the first args()
        ~State();
    };
    void answer(CommandReply reply) const;

    std::shared_ptr<State> m_state;
};

} // namespace shell
