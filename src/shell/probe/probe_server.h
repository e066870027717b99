#pragma once

// The test probe's socket: newline-delimited JSON requests, one answer line each.
//   {"id":1,"op":"eval","script":"return document.title"}  -> {"id":1,"ok":true,"value":...}
//   {"id":2,"op":"exit","code":0}                          -> {"id":2,"ok":true,"value":null}
// Failures answer {"id":..,"ok":false,"error":"..."}. Test builds only.

#include "shell/application.h"

#include <string>

namespace shell::probe {

Result<void> start_probe_server(Application const& app, std::string const& socket_path);

} // namespace shell::probe
