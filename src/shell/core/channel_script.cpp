#include "shell/core/channel_script.h"

namespace shell {

std::string channel_script(std::int64_t channel, nlohmann::json const& message)
{
    // JSON text is a JavaScript expression: the message goes in as a literal, never as code.
    std::string const literal = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "window.__KELVO_SHELL__ && window.__KELVO_SHELL__.__deliver(" + std::to_string(channel)
           + ", " + literal + ");";
}

} // namespace shell
