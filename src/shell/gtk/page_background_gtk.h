#pragma once

#include "shell/gtk/window_gtk.h"

namespace shell::gtk {

// Gives the window and its web view the background its page painted at the end of the last
// run, so that no other colour (GTK's light default, a dark page's white flash) shows before
// the page's first paint; then notes what the page paints, for the next start.
void keep_page_background(WebKitWebContext* context, WindowState& window, WebKitUserContentManager* content);

} // namespace shell::gtk
