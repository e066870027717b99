#include "config/manifests/set_manifests.h"

#include "config/manifests/manifest_parts.h"

namespace kelvo::manifests {

namespace {

using C = Command;

// Every query of the set and one action, the maximise toggle the shell sends by itself; no
// setting and no other action.
constexpr Command kDefaultMembers[] = {
    C::WindowList, C::WindowScaleFactor, C::WindowInnerPosition, C::WindowOuterPosition,
    C::WindowInnerSize, C::WindowOuterSize, C::WindowIsFullscreen, C::WindowIsMinimised,
    C::WindowIsMaximised, C::WindowIsFocused, C::WindowIsDecorated, C::WindowIsResizable,
    C::WindowIsMaximisable, C::WindowIsMinimisable, C::WindowIsClosable, C::WindowIsVisible,
    C::WindowIsEnabled, C::WindowTitle, C::WindowCurrentMonitor, C::WindowPrimaryMonitor,
    C::WindowMonitorAtPoint, C::WindowMonitors, C::WindowCursorPosition, C::WindowTheme,
    C::WindowIsOnTop, C::WindowActivityName, C::WindowSceneId, C::WindowInternalToggleMaximise,
};

} // namespace

CommandSetManifest window_manifest() { return pattern_manifest(CommandSetId::Window, kDefaultMembers); }

} // namespace kelvo::manifests
