#pragma once

#include "shell/core/result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell::updater {

// A minisign public key: its key id and Ed25519 key.
struct MinisignKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> public_key{};
};

// A minisign signature. `prehashed` is the "ED" algorithm (the Ed25519 signature is over the
// BLAKE2b-512 hash of the bytes); otherwise the legacy "Ed" one (over the bytes themselves).
struct MinisignSignature {
    bool prehashed = false;
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;                     // the text after "trusted comment: "
    std::array<std::uint8_t, 64> global_signature{};  // over signature + trusted comment
};

// Both read the base64 text of a whole minisign file (as the updater settings and the update
// description carry them): the public-key file, and the signature file.
Result<MinisignKey> parse_minisign_key(std::string_view base64_text);
Result<MinisignSignature> parse_minisign_signature(std::string_view base64_text);

// Whether the signature was made over these bytes by the key: the key ids must match, the
// signature must verify (over the bytes or their BLAKE2b-512 hash, as its algorithm says) and
// the global signature must verify over the signature and its trusted comment.
Result<void> verify_bytes(MinisignKey const& key, MinisignSignature const& signature,
                          std::string_view bytes);
// The same over a file's contents, read in pieces so memory stays flat for the prehashed
// algorithm; the legacy one needs the bytes whole and maps the file.
Result<void> verify_file(MinisignKey const& key, MinisignSignature const& signature,
                         std::string const& path);

} // namespace shell::updater
