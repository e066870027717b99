/*
 * Reads minisign public keys and signatures and checks files or byte strings against them with
 * libsodium. Each input is base64 text whose decoded content is a minisign file. That file is
 * split into lines, and its binary lines are decoded again into a key ID, a key or signature, and
 * a global signature. Each verify first checks that the key IDs match, and checks the global
 * signature over the signature and its trusted comment. It then checks the message: the raw bytes,
 * or a BLAKE2b-512 hash of them when the signature is marked prehashed.
 */
#include "shell/updater/minisign.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace shell::updater {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

bool sodium_ready()
{
    // sodium_init runs once; the static's initialisation is thread-safe, and every public entry
    // checks the result before using the library.
    static bool const ready = sodium_init() >= 0;
    return ready;
}

// Strict base64 (the standard alphabet with padding), all of the text.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text)
{
    // Every 4 characters give at most 3 bytes, and 3 more leave room; 56 characters get a 45-byte
    // buffer.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    size_t length = 0;
    char const* end = nullptr;
    // With no characters to ignore, any whitespace fails, and `end` must reach the end of the
    // text, so trailing characters that are not base64 fail too.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// The lines of a minisign file; a final newline and carriage returns before newlines are
// allowed, as the tool and copies made on other systems write them.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // "a\r\nb\n" gives "a" and "b"; the final newline adds no empty line because the loop
        // stops on empty text, but "a\n\nb" keeps its empty middle line.
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The outer layer: the key and the signature each arrive as one base64 text of a whole minisign
// file.
Result<std::string> decode_file(std::string_view base64_text, char const* what)
{
    auto bytes = decode_base64(base64_text);
    if (!bytes)
        return Failure{std::string("the ") + what + " is not base64 text"};
    return std::string(bytes->begin(), bytes->end());
}

} // namespace

Result<MinisignKey> parse_minisign_key(std::string_view base64_text)
{
    if (!sodium_ready())
        return Failure{"the signature library cannot start"};
    auto file = decode_file(base64_text, "public key");
    if (!file)
        return file.failure();
    auto lines = lines_of(*file);
    Failure const refused{"the public key is not a minisign public key"};
    // A key file is exactly an untrusted comment line and a key line.
    if (lines.size() != 2 || !lines[0].starts_with(kUntrusted))
        return refused;
    auto bytes = decode_base64(lines[1]);
    // 42 bytes are a 2-byte algorithm tag, an 8-byte key ID and a 32-byte public key.
    if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd')
        return refused;
    MinisignKey key;
    std::memcpy(key.key_id.data(), bytes->data() + 2, 8);
    std::memcpy(key.public_key.data(), bytes->data() + 10, 32);
    return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view base64_text)
{
    if (!sodium_ready())
        return Failure{"the signature library cannot start"};
    auto file = decode_file(base64_text, "signature");
    if (!file)
        return file.failure();
    auto lines = lines_of(*file);
    Failure const refused{"the signature is not a minisign signature"};
    // Four lines: an untrusted comment, the signature, a trusted comment and the global signature.
    if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
        return refused;
    auto bytes = decode_base64(lines[1]);
    auto global = decode_base64(lines[3]);
    // 74 bytes are the 2-byte tag, an 8-byte key ID and a 64-byte signature.
    if (!bytes || bytes->size() != 74 || !global || global->size() != 64 || (*bytes)[0] != 'E')
        return refused;
    MinisignSignature signature;
    // The second tag byte tells how the message was signed: 'D' for a hash of the file, 'd' for
    // the file itself.
    if ((*bytes)[1] == 'D')
        signature.prehashed = true;
    else if ((*bytes)[1] != 'd')
        return refused;
    std::memcpy(signature.key_id.data(), bytes->data() + 2, 8);
    std::memcpy(signature.signature.data(), bytes->data() + 10, 64);
    // Kept without its prefix, as the global signature covers only the text after it.
    signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
    std::memcpy(signature.global_signature.data(), global->data(), 64);
    return signature;
}

namespace {

Result<void> check_key_and_comment(MinisignKey const& key, MinisignSignature const& signature)
{
    // A different key ID fails before any signature is checked.
    if (key.key_id != signature.key_id)
        return Failure{"the package was signed with another key"};
    // The global signature covers the 64 signature bytes followed by the trusted comment.
    std::vector<std::uint8_t> signed_comment(signature.signature.begin(), signature.signature.end());
    signed_comment.insert(signed_comment.end(), signature.trusted_comment.begin(),
                          signature.trusted_comment.end());
    if (crypto_sign_verify_detached(signature.global_signature.data(), signed_comment.data(),
                                    signed_comment.size(), key.public_key.data())
        != 0)
        return Failure{"the signature's trusted comment does not verify"};
    return {};
}

Result<void> check_message(MinisignKey const& key, MinisignSignature const& signature,
                           std::uint8_t const* message, size_t length)
{
    if (crypto_sign_verify_detached(signature.signature.data(), message, length,
                                    key.public_key.data())
        != 0)
        return Failure{"the package does not match its signature"};
    return {};
}

} // namespace

Result<void> verify_bytes(MinisignKey const& key, MinisignSignature const& signature,
                          std::string_view bytes)
{
    if (!sodium_ready())
        return Failure{"the signature library cannot start"};
    if (auto checked = check_key_and_comment(key, signature); !checked)
        return checked;
    auto const* data = reinterpret_cast<std::uint8_t const*>(bytes.data());
    if (!signature.prehashed)
        return check_message(key, signature, data, bytes.size());
    // crypto_generichash is BLAKE2b; at its maximum length, 64 bytes, it gives the value a
    // prehashed signature covers.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), data, bytes.size(), nullptr, 0);
    return check_message(key, signature, hash.data(), hash.size());
}

namespace {

struct FileDescriptor {
    int fd = -1;
    // Closes the descriptor on every return path of verify_file.
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Failure io_failure(std::string const& path)
{
    // Reads errno at once, so it must be called straight after the call that failed.
    return Failure{"cannot read the package " + path + ": " + std::strerror(errno)};
}

} // namespace

Result<void> verify_file(MinisignKey const& key, MinisignSignature const& signature,
                         std::string const& path)
{
    if (!sodium_ready())
        return Failure{"the signature library cannot start"};
    if (auto checked = check_key_and_comment(key, signature); !checked)
        return checked;
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return io_failure(path);

    // Hashed in 64 KiB pieces, so a large package never has to fit in memory.
    if (signature.prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        std::vector<std::uint8_t> buffer(64 * 1024);
        while (true) {
            ssize_t n = ::read(file.fd, buffer.data(), buffer.size());
            // A read interrupted before any data arrived is retried, not reported.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return io_failure(path);
            if (n == 0)
                break;
            crypto_generichash_update(&state, buffer.data(), static_cast<size_t>(n));
        }
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
        crypto_generichash_final(&state, hash.data(), hash.size());
        return check_message(key, signature, hash.data(), hash.size());
    }

    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return io_failure(path);
    auto const size = static_cast<size_t>(info.st_size);
    // mmap refuses a zero length, so an empty file is checked as an empty message.
    if (size == 0) {
        static std::uint8_t const nothing = 0;
        return check_message(key, signature, &nothing, 0);
    }
    // Without a hash, the signature check needs the whole file at once; mapping it avoids reading
    // a copy into memory.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (mapped == MAP_FAILED)
        return io_failure(path);
    auto verified = check_message(key, signature, static_cast<std::uint8_t const*>(mapped), size);
    ::munmap(mapped, size);
    // The mapping is released before the result is returned, whether or not the file verified.
    return verified;
}

} // namespace shell::updater
