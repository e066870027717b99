#include "shell/sets/installer_kind.h"

namespace shell {

// The updater writes the marker when it installs a package; until it does, the kind of the
// package this program came from is not known and the page hears null.
std::optional<std::string> installer_kind(Application const&)
{
    return std::nullopt;
}

} // namespace shell
