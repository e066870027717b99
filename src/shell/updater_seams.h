#pragma once

#include <optional>
#include <string>

namespace shell {

// Where a test build's updater asks instead of the configured endpoint, and the certificate
// file it trusts instead of the system's store (KELVO_PROBE_UPDATE_ENDPOINT and
// KELVO_PROBE_UPDATE_CA_FILE, see docs/testing.md). A product build answers nothing for both.
std::optional<std::string> test_update_endpoint();
std::optional<std::string> test_update_ca_file();
// The window over which a test build's downloads must keep their minimum rate, in seconds
// (KELVO_PROBE_UPDATE_STALL_SECONDS), so that a stalled download fails within a test's time.
std::optional<long> test_update_stall_seconds();

} // namespace shell
