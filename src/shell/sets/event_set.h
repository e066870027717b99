#pragma once

#include "shell/application.h"
#include "shell/command_set.h"

namespace shell {

// The event set ("kv/event/…"): listen, unlisten, broadcast { event, payload } (to every
// listener) and deliver_to { target, event, payload } (to the listeners of one window).
// Listeners live in the page that registered them; events reach them through that page's web
// view, so a new document there forgets them. Each window's focus changes reach its listeners
// as the event "kv/window-focus": true when it gains the focus, false when it loses it.
CommandSet event_command_set();

} // namespace shell
