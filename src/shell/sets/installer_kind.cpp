#include "shell/sets/installer_kind.h"

#include "shell/updater/installer_kind.h"

namespace shell {

// The kind is the field a packaging step wrote into this executable; the updater reads the same
// field to choose its package, so the page and the updater never disagree.
std::optional<std::string> installer_kind(Application const&)
{
    return updater::recorded_installer_kind();
}

} // namespace shell
