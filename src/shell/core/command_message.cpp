/*
 * Wraps one command call from a page in a handle whose copies all share a single State, so a
 * handler may pass the message around and answer from any copy. The first reply or reply_error
 * reaches the sink and every later one is dropped. If the last copy goes away unanswered, State's
 * destructor sends an error instead. args parses the stored text anew on each call.
 */
#include "shell/command_message.h"

namespace shell {

CommandMessage::CommandMessage(Application app, std::string command, std::string args_json,
                               CommandCaller caller, ReplySink sink)
    : m_state(std::make_shared<State>())
{
    // Filled in place: State answers in its destructor, so it must never be copied.
    m_state->app = std::move(app);
    m_state->command = std::move(command);
    m_state->args_text = std::move(args_json);
    m_state->caller = std::move(caller);
    m_state->sink = std::move(sink);
}

CommandMessage::CommandMessage(Application app, std::string command, std::vector<std::uint8_t> bytes,
                               std::string headers_json, CommandCaller caller, ReplySink sink)
    : m_state(std::make_shared<State>())
{
    m_state->app = std::move(app);
    m_state->command = std::move(command);
    // For a byte payload the headers JSON sits where the arguments would, so args() on such a
    // message parses the headers.
    m_state->args_text = std::move(headers_json);
    m_state->bytes = std::move(bytes);
    m_state->has_bytes = true;
    m_state->caller = std::move(caller);
    m_state->sink = std::move(sink);
}

CommandMessage::State::~State()
{
    // A handler that kept no copy and never answered would leave the page's call pending.
    if (!answered && sink) {
        // Exceptions are swallowed because one escaping a destructor would end the program.
        try {
            sink(CommandError{"Command " + command + " ended without an answer"});
        } catch (...) {
        }
    }
}

Result<nlohmann::json> CommandMessage::args() const
{
    auto const& text = m_state->args_text;
    // Empty text counts as "{}". Parsing without exceptions gives a discarded value on bad JSON,
    // so "{" fails here, and "[1]" fails the object test.
    auto parsed = nlohmann::json::parse(text.empty() ? std::string("{}") : text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return Failure{"invalid args for command " + command() + ": not a JSON object"};
    return parsed;
}

void CommandMessage::reply(nlohmann::json value) const
{
    answer(std::move(value));
}

void CommandMessage::reply_error(std::string text) const
{
    answer(CommandError{std::move(text)});
}

void CommandMessage::answer(CommandReply reply) const
{
    if (m_state->answered)
        return;
    // Marked before the sink runs, so a reply made from inside the sink is ignored rather than
    // sent twice.
    m_state->answered = true;
    if (m_state->sink)
        m_state->sink(std::move(reply));
}

} // namespace shell
