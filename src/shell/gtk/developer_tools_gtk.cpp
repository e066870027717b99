#include "shell/gtk/window_gtk.h"

#include "shell/gtk/application_gtk.h"
#include "shell/glib/guarded.h"

// The developer tools a granted page may open and close, as often as it likes: one set per web
// view, so one web process for them however many times they are toggled.
namespace shell {

namespace {

// The tools' own window, or null while it does not exist yet (or when the user docked them:
// then their top level is the application's window, which is not theirs to hide).
GtkWindow* own_window(WebKitWebInspector* inspector)
{
    GtkWidget* tools = GTK_WIDGET(webkit_web_inspector_get_web_view(inspector));
    if (!tools || webkit_web_inspector_is_attached(inspector))
        return nullptr;
    GtkWidget* holder = gtk_widget_get_toplevel(tools);
    return GTK_IS_WINDOW(holder) ? GTK_WINDOW(holder) : nullptr;
}

GtkWidget* docked_view(WebKitWebInspector* inspector)
{
    if (!webkit_web_inspector_is_attached(inspector))
        return nullptr;
    return GTK_WIDGET(webkit_web_inspector_get_web_view(inspector));
}

void follow_wanted(DeveloperTools const& tools)
{
    if (!tools.started)
        return;
    GtkWindow* window = own_window(tools.inspector.get());
    if (!window)
        return;
    if (tools.wanted_open)
        gtk_window_present(window);
    else
        gtk_widget_hide(GTK_WIDGET(window));
}

// WebKit makes and shows the window right after this signal; what the page asked for while
// the tools were loading is applied once it is there.
gboolean on_open_window(WebKitWebInspector*, gpointer data)
{
    glib::guarded("the developer tools' window", [&] {
        auto& state = *static_cast<WindowState*>(data);
        auto app = state.app.lock();
        if (!app)
            return;
        auto entry = app->windows.find(state.label);
        if (entry == app->windows.end())
            return;
        std::weak_ptr<WindowState> weak = entry->second.state();
        Application(app).post_to_main(weak, [weak] {
            if (auto alive = weak.lock())
                follow_wanted(alive->tools);
        });
    });
    return FALSE;
}

// Closed by the user (their window's close button) or by a docked close: the next open makes
// them again.
void on_closed(WebKitWebInspector*, gpointer data)
{
    glib::guarded("the developer tools closing", [&] {
        static_cast<WindowState*>(data)->tools.started = false;
    });
}

void watch(WindowState& state, WebKitWebInspector* inspector)
{
    auto& tools = state.tools;
    tools.inspector.reset(WEBKIT_WEB_INSPECTOR(g_object_ref(inspector)));
    tools.signals.push_back(glib::connect_signal(inspector, "open-window", G_CALLBACK(on_open_window), &state));
    tools.signals.push_back(glib::connect_signal(inspector, "closed", G_CALLBACK(on_closed), &state));
}

} // namespace

Result<void> WebView::set_inspector_open(bool open) const
{
    WebKitWebView* view = m_state->web_view;
    if (!view)
        return Failure{"window " + m_state->label + " no longer exists"};
    auto& tools = m_state->tools;
    tools.wanted_open = open;
    if (!tools.started) {
        if (!open)
            return {};
        // The tools need the developer extras; the page asked for them through a granted command.
        WebKitSettings* settings = webkit_web_view_get_settings(view);
        if (!webkit_settings_get_enable_developer_extras(settings))
            webkit_settings_set_enable_developer_extras(settings, TRUE);
        WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
        if (!tools.inspector)
            watch(*m_state, inspector);
        tools.started = true;
        webkit_web_inspector_show(inspector);
        return {};
    }
    WebKitWebInspector* inspector = tools.inspector.get();
    if (own_window(inspector))
        follow_wanted(tools);
    else if (GtkWidget* docked = docked_view(inspector))
        // Docked (as WebKit opens them in a large window, or as the user placed them): closing
        // them would end them and the next open start another web process, so only their view
        // is hidden.
        gtk_widget_set_visible(docked, open);
    // Otherwise they are still loading; their window follows the last wish when it appears.
    return {};
}

namespace gtk {

void forget_developer_tools(WindowState& state)
{
    state.tools.signals.clear();
    state.tools.inspector.reset();
    state.tools.started = false;
}

} // namespace gtk
} // namespace shell
