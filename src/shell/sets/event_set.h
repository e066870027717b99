#pragma once

#include "shell/application.h"
#include "shell/command_set.h"
#include "shell/window.h"

namespace shell {

// The event set ("kv/event/…"): listen, unlisten, broadcast { event, payload } (to every
// listener) and deliver_to { target, event, payload } (to the listeners of one window). Listeners live in the page that registered them; events
// reach them through that page's web view.
CommandSet event_command_set();

// A new document in the window's web view: the listeners of the old one are forgotten, since
// its callback ids mean nothing (or something else) to the new page.
void forget_page_listeners(Application const& app, std::string const& window_label);

// The window's focus changes as the event "kv/window-focus" from that window: true when it
// gains the focus, false when it loses it.
void attach_focus_events(Application const& app, Window const& window);

} // namespace shell
