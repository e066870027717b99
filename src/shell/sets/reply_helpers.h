#pragma once

#include "shell/command_message.h"
#include "shell/core/result.h"

#include <nlohmann/json.hpp>

namespace shell {

// Answers the page with the value, or with the failure's text.
template <class T>
void reply_result(CommandMessage const& message, Result<T> const& result)
{
    if (!result)
        return message.reply_error(result.error());
    if constexpr (std::is_void_v<T>)
        message.reply(nullptr);
    else
        message.reply(nlohmann::json(result.value()));
}

} // namespace shell
