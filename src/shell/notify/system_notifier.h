#pragma once

#include "shell/application.h"
#include "shell/core/notifier.h"

#include <memory>

namespace shell {

// The platform's desktop notifications (freedesktop notifications over the session bus on
// Linux). Main thread only; create one for the whole application. It answers through the
// application's main loop and keeps no strong reference to it.
std::shared_ptr<Notifier> make_system_notifier(Application const& app);

} // namespace shell
