// A message from the page's script, field by field, and the base64 of its raw bytes: refused
// or read whole, never cut at a NUL, and never past the size limits (small ones, drawn from
// the input, so that both sides of each edge are reached).

#include "shell/platform/bridge_message.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr char kToken[] = "5b0d6f3e-8a21-4c7e-b9d4-1e6a2f80c35d";

std::optional<std::string> field(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return std::nullopt;
    case 1:
        return std::string(kToken);
    default:
        return input.ConsumeRandomLengthString(4096);
    }
}

std::string base64_of(std::vector<std::uint8_t> const& bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

bool has_nul(std::string const& text) { return text.find('\0') != std::string::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    shell::BridgeLimits limits;
    limits.command = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    limits.token = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    limits.args = input.ConsumeIntegralInRange<std::size_t>(0, 4096);
    limits.bytes = input.ConsumeIntegralInRange<std::size_t>(0, 8192);
    shell::BridgeFields fields;
    fields.cmd = field(input);
    fields.token = field(input);
    fields.args = field(input);
    fields.headers = field(input);
    fields.bytes = input.ConsumeBool() ? std::optional(input.ConsumeRemainingBytesAsString())
                                       : std::nullopt;

    if (fields.bytes) {
        // Whatever is accepted has the length of its base64 and reads back the same.
        if (auto decoded = shell::decode_base64(*fields.bytes)) {
            std::string const again = base64_of(*decoded);
            auto reread = shell::decode_base64(again);
            if (again.size() != fields.bytes->size() || !reread || *reread != *decoded)
                __builtin_trap();
        }
    }

    auto const length = [](std::optional<std::string> const& text) {
        return text ? text->size() : 0;
    };
    shell::BridgeLengths const lengths{length(fields.cmd), length(fields.token),
                                       length(fields.args), length(fields.bytes),
                                       length(fields.headers)};
    bool const fits = shell::check_bridge_lengths(lengths, limits).ok();
    bool const within = lengths.cmd <= limits.command && lengths.token <= limits.token
                        && lengths.args <= limits.args && lengths.headers <= limits.args
                        && lengths.bytes <= limits.bytes;
    if (fits != within)
        __builtin_trap();

    auto request = shell::read_bridge_message(fields, kToken, limits);
    if (!request)
        return 0;
    // Raw bytes without headers get "{}" of the shell's own, which no limit concerns.
    bool const own_args = !fields.args && !fields.headers;
    if (!fits || request->command.size() > limits.command
        || (!own_args && request->args_json.size() > limits.args)
        || (request->bytes && request->bytes->size() > limits.bytes / 4 * 3))
        __builtin_trap();
    if (fields.token != kToken || has_nul(request->command) || has_nul(request->args_json))
        __builtin_trap();
    if (request->command != *fields.cmd)
        __builtin_trap();
    return 0;
}
