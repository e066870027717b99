#include "lib/native_commands.h"

namespace kelvo {

// FIXME: the application's two commands arrive with the tray and notifications.
bool dispatch_native_command(shell::CommandMessage&)
{
    return false;
}

} // namespace kelvo
