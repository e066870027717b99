#pragma once

#include "shell/core/notifier.h"

#include <memory>

namespace shell {

// The platform's desktop notifications (freedesktop notifications over the session bus on
// Linux). Main thread only; create one for the whole application.
std::shared_ptr<Notifier> make_system_notifier();

} // namespace shell
