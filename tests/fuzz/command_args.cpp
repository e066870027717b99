// A message's named arguments as the page may send them: read within the nesting limit, then
// every argument reader on every key, as the commands do.

#include "lib/room_notification_request.h"
#include "shell/command_message.h"
#include "shell/core/command_args.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

int depth_of(nlohmann::json const& root)
{
    int deepest = 0;
    std::vector<std::pair<nlohmann::json const*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured())
            continue;
        deepest = std::max(deepest, depth);
        for (auto const& inner : *value)
            pending.emplace_back(&inner, depth + 1);
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string text(reinterpret_cast<char const*>(data), size);
    shell::CommandMessage message(shell::Application(nullptr), "send_room_notification",
                                  std::move(text), {}, [](shell::CommandReply) {});
    auto args = message.args();
    if (!args)
        return 0;
    if (!args->is_object() || depth_of(*args) > shell::kMaxArgumentDepth)
        __builtin_trap();

    // What a command may do with what it read: copy it, answer with it, put it in a script.
    nlohmann::json copy = *args;
    (void)copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    for (auto const& [key, value] : args->items()) {
        (void)shell::read_string_arg(*args, "c", key);
        (void)shell::read_i64_arg(*args, "c", key);
    }
    (void)kelvo::read_room_notification_request(*args);
    return 0;
}
