#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

// Present although no logging set is registered and nothing of it is granted.
CommandSetManifest logging_manifest()
{
    static constexpr Command kDefaultMembers[] = {Command::LogRecord};
    return pattern_manifest(CommandSetId::Logging, kDefaultMembers);
}

} // namespace kelvo::manifests
