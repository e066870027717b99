#include "shell/gtk/acceleration_gtk.h"

#include "shell/gtk/gpu_facts_linux.h"

#include <glib.h>

namespace shell::gtk {

Acceleration decide_acceleration()
{
    GpuFacts const facts = probe_gpu();
    Acceleration const chosen = choose_acceleration(facts);
    // Shown with G_MESSAGES_DEBUG: what a slow start or a blank window is first checked for.
    g_debug("acceleration policy: %s (render node: %s, GL renderer: %s)",
            chosen == Acceleration::Off ? "never (compositing off)" : "web view default",
            facts.render_node ? "yes" : "no", facts.renderer ? facts.renderer->c_str() : "not asked");
    // Without compositing nothing is handed over as GPU buffers, yet the engine's buffer renderer
    // still sets up the GL driver at start to learn what it could hand over: on a software
    // rasteriser about a sixth of the time to the first paint. Its documented switch leaves that
    // renderer out; a value the user set is kept. An environment variable is process-wide and
    // not thread-safe to set, so this runs before any thread starts.
    if (chosen == Acceleration::Off)
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    return chosen;
}

void apply_acceleration(WebKitSettings* settings, Acceleration acceleration)
{
    if (acceleration == Acceleration::Off)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

} // namespace shell::gtk
