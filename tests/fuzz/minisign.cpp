// Any bytes as a signature or a public key, both as the base64 text that the description and
// the settings carry and as the minisign file inside it: reading and verifying must answer a
// value or a failure, never crash.
#include "shell/updater/minisign.h"

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string base64(std::uint8_t const* data, std::size_t size)
{
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();
    return out;
}

// A real key (the unit tests' signer), so that signatures that read well get verified too.
constexpr char kKey[] =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNTc2NjUyRUJCNDBGMDYzRgpSV1EvQmcrMDYxSm1WNGRYUHFlc0hTMm16Q1RiVERPcGpVYzRYOVdUWXk5c2p3N1kwMXlRbFZmMwo=";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace shell::updater;
    static auto const key = parse_minisign_key(kKey);
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    std::string const encoded = base64(data, size);
    for (std::string_view input : {text, std::string_view(encoded)}) {
        (void)parse_minisign_key(input);
        auto signature = parse_minisign_signature(input);
        if (signature && key)
            (void)verify_bytes(key.value(), *signature, text);
    }
    return 0;
}
