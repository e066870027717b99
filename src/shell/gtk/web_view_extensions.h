#pragma once

// What the shell adds to every web view before its page loads. Glue only.

#include "shell/application.h"
#include "shell/window.h"

#include <webkit2/webkit2.h>

namespace shell::gtk {

// The command bridge's native half: registers the "kvbridge" script message handler (with
// replies) on the content manager and injects the page script that defines the presence
// flag. Messages become shell::CommandMessage and go to Application::dispatch_command.
void install_bridge(Application const& app, Window const& window, WebKitUserContentManager* content);

// Keeps the view on the program's own page origin: a navigation anywhere else and every
// request for a new window are ignored, so whatever calls the bridge is the program's page.
void confine_to_page_origin(WebKitWebView* view);

// Keeps what the web view offers by itself within the page's grants: the context menu holds
// only the editing items (none at all elsewhere), and print and full screen are refused.
void limit_to_grants(WebKitWebView* view);

// Cancels every download a web view of the context starts (a link's "download", the context
// menu): files are written only through the save dialog and the scoped file write.
void refuse_downloads(WebKitWebContext* context);

} // namespace shell::gtk
