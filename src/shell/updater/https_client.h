#pragma once

#include "shell/core/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace shell::updater {

// How the updater talks to its server. Only HTTPS is spoken, redirects are followed only to
// HTTPS, and a server that does not connect or stops sending fails the request instead of
// holding it forever.
struct HttpsOptions {
    std::string user_agent;
    std::optional<std::string> ca_file;  // trusted certificates; nothing: the system's store
    long connect_timeout_seconds = 15;
    long stall_seconds = 30;             // less than a byte a second for this long fails
};

struct TextAnswer {
    long status = 0;
    std::string body;
};

// Prepares the transfer library; call once on the main thread before the first request.
void init_https_client();

// A GET whose whole body is answered, whatever the status (the caller decides what a status
// means). Fails for an address that is not HTTPS and when no answer arrives.
Result<TextAnswer> get_text(std::string const& url, std::string const& accept,
                            HttpsOptions const& options);

// Progress of a download: the total size when the server names it, then each chunk's size.
struct DownloadProgress {
    std::function<void(std::optional<std::uint64_t> total)> started;
    std::function<void(std::uint64_t chunk)> chunk;
};

// A GET that writes the body to the open file descriptor as it arrives. Fails for an address
// that is not HTTPS, a status outside 200-299, a failed write and a failed transfer.
Result<void> download_to(std::string const& url, std::string const& accept, int fd,
                         HttpsOptions const& options, DownloadProgress const& progress);

} // namespace shell::updater
