/*
 * Tests minisign key and signature parsing and verification against the signer's public key, a
 * package, and two signature files the minisign tool made: one prehashed and one legacy. Whole key
 * and signature files are passed base64-encoded, so the helpers encode them before parsing. The
 * verify helper chains key parsing, signature parsing and byte verification, and returns the first
 * failure. Each refusal case changes the package, the key or one line of a signature file. Each
 * case runs against both signature files and checks that the failure message contains an expected
 * phrase.
 */
#include "shell/updater/minisign.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using namespace shell::updater;
using shell::Result;

std::string fixture(char const* name)
{
    // Reads the whole fixture in binary mode, so key and signature bytes reach the test unchanged.
    std::ifstream in(std::string(KELVO_FIXTURES_DIR) + "/updater/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string base64(std::string const& bytes)
{
    // sodium_base64_encoded_len counts the terminating zero. For 3 input bytes it gives 5: four
    // characters plus the zero.
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<unsigned char const*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating zero
    return out;
}

// The signature files as the minisign tool wrote them, the package and the signer's key.
struct Material {
    // The key is the whole public-key file base64-encoded, the form parse_minisign_key takes. The
    // signature files stay raw so tests can edit their lines before verify encodes them.
    std::string package = fixture("package.bin");
    std::string key = base64(fixture("signer.pub"));
    std::string prehashed = fixture("package.prehashed.minisig");
    std::string legacy = fixture("package.legacy.minisig");
};

// Replaces line `index` of a minisign file.
std::string with_line(std::string file, size_t index, std::function<std::string(std::string)> change)
{
    std::string out;
    size_t line = 0;
    size_t start = 0;
    // Each line is re-emitted with a trailing newline. A file ending in a newline stops at start
    // == size and gains no empty line. A last line without one gets one added, so "a\nb" becomes
    // "a\nb\n".
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        std::string text = file.substr(start, end - start);
        out += (line == index ? change(text) : text) + "\n";
        ++line;
        start = end == std::string::npos ? file.size() : end + 1;
    }
    return out;
}

// Flips one bit inside the base64 payload of a line, keeping it valid base64.
std::string flip_in_base64(std::string line, size_t byte)
{
    std::string bytes(line.size(), '\0');
    size_t length = 0;
    // The output buffer is as long as the base64 text, which is always more than enough for the
    // decoded bytes.
    sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), line.data(),
                      line.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
    bytes.resize(length);
    // Flips the lowest bit of the decoded byte. The caller must pass an index below the decoded
    // length. Re-encoding with padding keeps the line valid base64, so only the content check can
    // catch the change.
    bytes[byte] ^= 1;
    return base64(bytes);
}

Result<void> verify(std::string const& key, std::string const& signature_file,
                    std::string const& package)
{
    // Key parsing fails first, so a bad key is reported even when the signature is also bad.
    auto parsed_key = parse_minisign_key(key);
    if (!parsed_key)
        return parsed_key.failure();
    auto parsed = parse_minisign_signature(base64(signature_file));
    if (!parsed)
        return parsed.failure();
    return verify_bytes(*parsed_key, *parsed, package);
}

TEST(MinisignTest, BothAlgorithmsVerify)
{
    Material m;
    for (auto const* file : {&m.prehashed, &m.legacy}) {
        auto parsed = parse_minisign_signature(base64(*file));
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        // Only the prehashed fixture may parse with the prehashed flag set. This checks that the
        // algorithm field is read per file.
        EXPECT_EQ(parsed->prehashed, file == &m.prehashed);
        auto ok = verify(m.key, *file, m.package);
        EXPECT_TRUE(ok.ok()) << ok.error();
    }
}

TEST(MinisignTest, VerifiesAFileBothWays)
{
    Material m;
    // The process id in the name keeps concurrent test runs from sharing one temporary file.
    auto path = std::filesystem::temp_directory_path() / ("kelvo-minisign-" + std::to_string(getpid()));
    // The temporary stream is closed at the end of the statement, so the package is flushed before
    // verify_file reads the path.
    std::ofstream(path, std::ios::binary) << m.package;
    auto key = parse_minisign_key(m.key);
    ASSERT_TRUE(key.ok());
    for (auto const* file : {&m.prehashed, &m.legacy}) {
        auto signature = parse_minisign_signature(base64(*file));
        ASSERT_TRUE(signature.ok());
        auto ok = verify_file(*key, *signature, path);
        EXPECT_TRUE(ok.ok()) << ok.error();
    }
    // Appending one byte after successful checks shows that verify_file hashes the whole file for
    // both algorithms.
    std::ofstream(path, std::ios::binary | std::ios::app) << "!";
    for (auto const* file : {&m.prehashed, &m.legacy})
        EXPECT_FALSE(verify_file(*key, parse_minisign_signature(base64(*file)).value(), path).ok());
    std::filesystem::remove(path);
}

struct RefusalCase {
    char const* name;
    // Gets the material and one raw signature file, and returns the verification result for that
    // attempt.
    std::function<Result<void>(Material const&, std::string const& signature)> attempt;
    // A phrase the failure message must contain, not the whole message.
    char const* error;
};

std::string other_key_with_signer_id()
{
    // The other key's Ed25519 key under the signer's key id: the id matches, the key does not.
    auto signer = fixture("signer.pub");
    auto other = fixture("other.pub");
    // Takes the key line after the comment line: 56 base64 characters, which decode to 42 bytes.
    // In minisign's key format those are 2 algorithm bytes, an 8-byte key id and a 32-byte Ed25519
    // key.
    auto line_of = [](std::string const& file) { return file.substr(file.find('\n') + 1, 56); };
    std::string signer_bytes(42, '\0'), other_bytes(42, '\0');
    size_t n = 0;
    auto s = line_of(signer), o = line_of(other);
    sodium_base642bin(reinterpret_cast<unsigned char*>(signer_bytes.data()), 42, s.data(), s.size(),
                      nullptr, &n, nullptr, sodium_base64_VARIANT_ORIGINAL);
    sodium_base642bin(reinterpret_cast<unsigned char*>(other_bytes.data()), 42, o.data(), o.size(),
                      nullptr, &n, nullptr, sodium_base64_VARIANT_ORIGINAL);
    // The first 10 bytes (algorithm and key id) come from the signer and the last 32 from the
    // other key. The id check passes, so the failure has to come from the cryptographic check.
    std::string mixed = signer_bytes.substr(0, 10) + other_bytes.substr(10);
    return base64("untrusted comment: mixed\n" + base64(mixed) + "\n");
}

RefusalCase const kRefusals[] = {
    {"tampered_byte",
     [](auto const& m, auto const& s) {
         auto package = m.package;
         package[7] ^= 0x20;
         return verify(m.key, s, package);
     },
     "does not match its signature"},
    {"appended_byte", [](auto const& m, auto const& s) { return verify(m.key, s, m.package + "\n"); },
     "does not match its signature"},
    {"other_key_id",
     [](auto const& m, auto const& s) { return verify(base64(fixture("other.pub")), s, m.package); },
     "another key"},
    {"wrong_key_same_id",
     [](auto const& m, auto const& s) { return verify(other_key_with_signer_id(), s, m.package); },
     "trusted comment does not verify"},
    {"changed_trusted_comment",
     [](auto const& m, auto const& s) {
         return verify(m.key, with_line(s, 2, [](auto l) { return l + "!"; }), m.package);
     },
     "trusted comment does not verify"},
    {"changed_signature_bytes",
     [](auto const& m, auto const& s) {
         // Byte 20 of the decoded signature line lies in the 64-byte signature after the 2
         // algorithm bytes and 8 id bytes. Minisign's global signature also covers these bytes, so
         // the expected message names the trusted comment.
         return verify(m.key, with_line(s, 1, [](auto l) { return flip_in_base64(l, 20); }), m.package);
     },
     "trusted comment does not verify"},
    {"changed_global_signature",
     [](auto const& m, auto const& s) {
         return verify(m.key, with_line(s, 3, [](auto l) { return flip_in_base64(l, 0); }), m.package);
     },
     "trusted comment does not verify"},
    {"unknown_algorithm",
     [](auto const& m, auto const& s) {
         // Replacing the first two base64 characters changes the leading algorithm bytes, so the
         // line matches neither algorithm.
         return verify(m.key, with_line(s, 1, [](auto l) { return "RX" + l.substr(2); }), m.package);
     },
     "not a minisign signature"},
    {"truncated",
     [](auto const& m, auto const& s) { return verify(m.key, s.substr(0, s.size() / 2), m.package); },
     "not a minisign signature"},
    {"truncated_signature_line",
     [](auto const& m, auto const& s) {
         // Forty base64 characters decode to 30 bytes, fewer than the algorithm, key id and
         // signature need.
         return verify(m.key, with_line(s, 1, [](auto l) { return l.substr(0, 40); }), m.package);
     },
     "not a minisign signature"},
    {"not_base64_outside",
     [](auto const& m, auto const& s) {
         // Calls the parser directly because verify always encodes the file, which would turn the
         // leading "*" into valid base64.
         auto key = parse_minisign_key(m.key);
         auto parsed = parse_minisign_signature("*" + base64(s));
         if (!parsed)
             return Result<void>(parsed.failure());
         return verify_bytes(*key, *parsed, m.package);
     },
     "not base64"},
    {"not_base64_inside",
     [](auto const& m, auto const& s) {
         // The outer base64 stays valid, but the signature line inside it no longer decodes, so
         // the file parses as text and is refused as a signature.
         return verify(m.key, with_line(s, 1, [](auto l) { return "!" + l.substr(1); }), m.package);
     },
     "not a minisign signature"},
    {"key_not_base64",
     [](auto const& m, auto const& s) { return verify("RWQ" + m.key + "%", s, m.package); },
     "not base64"},
    {"key_not_a_key_file",
     [](auto const& m, auto const& s) { return verify(base64("RWQ/Bg+061JmV4dXPqes\n"), s, m.package); },
     "not a minisign public key"},
    {"empty", [](auto const& m, auto const&) { return verify(m.key, "", m.package); },
     "not a minisign signature"},
};

class MinisignRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(MinisignRefusalTest, Refuses)
{
    Material m;
    for (auto const* file : {&m.prehashed, &m.legacy}) {
        auto result = GetParam().attempt(m, *file);
        // The streamed label shows which of the two signature files was accepted.
        ASSERT_FALSE(result.ok()) << (file == &m.prehashed ? "prehashed" : "legacy");
        EXPECT_NE(result.error().find(GetParam().error), std::string::npos) << result.error();
    }
}

INSTANTIATE_TEST_SUITE_P(All, MinisignRefusalTest, testing::ValuesIn(kRefusals),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
