#pragma once

// The test probe's socket: newline-delimited JSON requests, one answer line each.
//   {"id":1,"op":"eval","script":"return document.title"}  -> {"id":1,"ok":true,"value":...}
//   {"id":2,"op":"exit","code":0}                          -> {"id":2,"ok":true,"value":null}
//   {"id":3,"op":"refusals"}   -> what the web view was kept from doing, in order:
//                                 [{"kind":"download","detail":"kelvo://app/x"}, ...]
// Failures answer {"id":..,"ok":false,"error":"..."}. Test builds only.

#include "shell/application.h"

#include <nlohmann/json.hpp>

#include <string>

namespace shell::probe {

Result<void> start_probe_server(Application const& app, std::string const& socket_path);

// Main thread only.
void note_refusal(nlohmann::json refusal);

} // namespace shell::probe
