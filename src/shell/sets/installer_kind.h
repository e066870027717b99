#pragma once

#include "shell/application.h"

#include <optional>
#include <string>

namespace shell {

// The kind of installation package the running program came from, as its packaging marked it
// ("deb", "appimage", …); nothing while no marker is known.
std::optional<std::string> installer_kind(Application const& app);

} // namespace shell
