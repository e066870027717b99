#include "shell/gtk/web_view_extensions.h"

namespace shell::gtk {

// FIXME: the bridge's transport replaces this file; until then the page has no presence flag.
void install_bridge(Application const&, Window const&, WebKitUserContentManager*)
{
}

} // namespace shell::gtk
