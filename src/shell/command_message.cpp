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
        try {
            sink(CommandError{"Command " + command + " ended without an answer"});
        } catch (...) {
        }
    }
}

namespace {

Result<nlohmann::json> parse_args(std::string const& command, std::string const& text)
{
    auto refused = [&](std::string_view reason) {
        return Failure{"invalid args for command `" + command + "`: " + std::string(reason)};
    };
    bool too_deep = false;
    // The callback sees every container as it opens, with the number of containers around it;
    // one that would open a level past the limit is dropped (the reader itself goes on without
    // recursion) and the whole text refused.
    auto const limit_depth = [&too_deep](int depth, nlohmann::json::parse_event_t event,
                                         nlohmann::json&) {
        bool const opens = event == nlohmann::json::parse_event_t::object_start
                           || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kMaxArgumentDepth) {
            too_deep = true;
            return false;
        }
        return !too_deep;
    };
    try {
        auto parsed = nlohmann::json::parse(text.empty() ? std::string("{}") : text, limit_depth);
        if (too_deep)
            return refused("nested deeper than " + std::to_string(kMaxArgumentDepth) + " levels");
        if (!parsed.is_object())
            return refused("not a JSON object");
        return parsed;
    } catch (nlohmann::json::exception const& e) {
        if (too_deep)
            return refused("nested deeper than " + std::to_string(kMaxArgumentDepth) + " levels");
        return refused(e.what());
    }
}

} // namespace

Result<nlohmann::json const&> CommandMessage::args() const
{
    if (!m_state->parsed)
        m_state->parsed.emplace(parse_args(m_state->command, m_state->args_text));
    auto const& parsed = *m_state->parsed;
    if (!parsed)
        return parsed.failure();
    return parsed.value();
}

void CommandMessage::reply(nlohmann::json value) const
{
    answer(std::move(value));
}

void CommandMessage::reply_error(std::string text) const
{
    answer(CommandError{std::move(text)});
}

void CommandMessage::reply_json_text(std::string json_text) const
{
    answer(CommandJsonText{std::move(json_text)});
}

void CommandMessage::answer(CommandReply reply) const
{
    if (m_state->answered)
        return;
    m_state->answered = true;
    if (m_state->sink)
        m_state->sink(std::move(reply));
}

} // namespace shell
