/*
 * Gathers two facts about the GPU: whether a render node exists and, only in that case, the GL
 * renderer's name from a throwaway EGL context. A machine without a render node never initialises
 * EGL.
 */
#include "shell/gtk/gpu_facts_linux.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <glib.h>

#include <cstring>

namespace shell::gtk {

namespace {

// Any entry under /dev/dri whose name begins with renderD counts. A missing or unreadable folder
// counts as none.
bool has_render_node()
{
    g_autoptr(GDir) dir = g_dir_open("/dev/dri", 0, nullptr);
    if (!dir)
        return false;
    while (const char* name = g_dir_read_name(dir))
        if (g_str_has_prefix(name, "renderD"))
            return true;
    return false;
}

// A surfaceless EGL context needs neither a window nor a display server, so the question costs
// no visible work. Any step that fails leaves the renderer unknown.
std::optional<std::string> ask_renderer()
{
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        return std::nullopt;
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return std::nullopt;
    std::optional<std::string> renderer;
    if (epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context") &&
        epoxy_has_egl_extension(display, "EGL_KHR_no_config_context") && eglBindAPI(EGL_OPENGL_ES_API)) {
        // An OpenGL ES 2 context; EGL_NO_CONFIG_KHR lets it be made without picking a framebuffer
        // config.
        EGLint const attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context != EGL_NO_CONTEXT) {
            if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
                // The name is cut at 256 bytes, so an unterminated string cannot be read past
                // that.
                if (auto const* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
                    renderer = std::string(name, strnlen(name, 256));
                // Unbinds before destroying, so the context, then the display, are released on
                // every path that reached them.
                eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            }
            eglDestroyContext(display, context);
        }
    }
    eglTerminate(display);
    return renderer;
}

} // namespace

GpuFacts probe_gpu()
{
    GpuFacts facts;
    facts.render_node = has_render_node();
    if (facts.render_node)
        facts.renderer = ask_renderer();
    return facts;
}

} // namespace shell::gtk
