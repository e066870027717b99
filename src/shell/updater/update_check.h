#pragma once

#include "shell/core/result.h"
#include "shell/core/semantic_version.h"
#include "shell/updater/https_client.h"
#include "shell/updater/package_choice.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace shell::updater {

// What the updater of the running program works with.
struct UpdaterConfig {
    std::string endpoint;                 // as configured, placeholders not yet replaced
    std::string pubkey;                   // base64 of a minisign public-key file
    SemanticVersion current_version;
    std::optional<std::string> installer_kind;
    HttpsOptions https;
};

// A newer version that the server offers for this machine.
struct UpdateOffer {
    std::string current_version;
    std::string version;                  // as the description wrote it
    std::optional<std::string> date;
    std::optional<std::string> notes;
    nlohmann::json raw;                   // the whole description
    PackageChoice package;
};

// Decides what the server's answer to the description request means: 204 no update, any
// other status outside 200-299 a failure, else the description, its package for this machine
// and an offer only when its version ranks above the running one.
Result<std::optional<UpdateOffer>> read_check_answer(TextAnswer const& answer,
                                                     UpdaterConfig const& config);

// Asks the server (blocking; run it off the main thread).
Result<std::optional<UpdateOffer>> check_for_update(UpdaterConfig const& config);

} // namespace shell::updater
