#pragma once

#include "shell/command_set.h"

namespace shell {

// The web-view set ("kv/webview/…"): the list of web views, and the calling page's own web
// view's place, size and developer tools. Like the window set, it acts on the caller only.
CommandSet webview_command_set();

} // namespace shell
