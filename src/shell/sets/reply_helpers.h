#pragma once

#include "shell/command_message.h"
#include "shell/core/result.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <type_traits>

namespace shell {

// Answers the page with the value (null for none), or with the failure's text. A value of the
// shell's own types is written by its `to_json` (display_json.h), found beside the type.
template <class T>
void reply_result(CommandMessage const& message, Result<T> const& result)
{
    if (!result)
        return message.reply_error(result.error());
    if constexpr (std::is_void_v<T>)
        message.reply(nullptr);
    else if constexpr (requires { { to_json(result.value()) } -> std::same_as<nlohmann::json>; })
        message.reply(to_json(result.value()));
    else
        message.reply(nlohmann::json(result.value()));
}

} // namespace shell
