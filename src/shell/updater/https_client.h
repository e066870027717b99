#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace shell::updater {

// How the updater talks to its server. Only HTTPS is spoken, redirects are followed only to
// HTTPS, and a server that does not connect or sends too slowly fails the request instead of
// holding it forever.
struct HttpsOptions {
    std::string user_agent;
    std::optional<std::string> ca_file;  // trusted certificates; nothing: the system's store
    long connect_timeout_seconds = 15;
    long min_bytes_per_second = 1024;    // a slower average over stall_seconds fails
    long stall_seconds = 30;
};

struct TextAnswer {
    long status = 0;
    std::string body;
};

// Prepares the transfer library; call once on the main thread before the first request.
void init_https_client();

// A GET whose whole body is answered, whatever the status (the caller decides what a status
// means). Fails for an address that is not HTTPS, when no answer arrives and when the body,
// decoded, grows past `ceiling` bytes (it fails at that point, not after reading it all).
Result<TextAnswer> get_text(std::string const& url, std::string const& accept,
                            HttpsOptions const& options, std::uint64_t ceiling);

// Progress of a download: the total size when the server names it, then the sizes received
// since the last report, gathered (ProgressCoalescer) and called on the downloading thread.
struct DownloadProgress {
    std::function<void(std::optional<std::uint64_t> total)> started;
    std::function<void(std::uint64_t chunk)> chunk;
};

// A GET that writes the body to the open file descriptor as it arrives, as sent (no content
// coding is asked for). Fails for an address that is not HTTPS, a status outside 200-299, a
// failed write, a failed transfer, and a body that declares more than `ceiling` bytes or goes
// on past its declared length or `ceiling` (refused while it arrives).
Result<void> download_to(std::string const& url, std::string const& accept, int fd,
                         HttpsOptions const& options, std::uint64_t ceiling,
                         DownloadProgress const& progress);

} // namespace shell::updater
