/*
 * Minimises the window through GTK, failing with its label once the native window is gone.
 */
#include "shell/gtk/window_gtk.h"
#include "shell/tray_presence.h"

namespace shell {

Result<void> iconify_window(Window const& window)
{
    GtkWindow* native = gtk::native_window(window);
    if (!native)
        return Failure{"window " + window.label() + " no longer exists"};
    gtk_window_iconify(native);
    return {};
}

} // namespace shell
