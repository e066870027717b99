/*
 * Runs a handler each time a window's web view commits a load, when a new document takes the old
 * one's place; the signal connection owns the heap-held handler and frees it when disconnected.
 */
#include "shell/page_lifetime.h"

#include "shell/glib/guarded.h"
#include "shell/gtk/window_gtk.h"

namespace shell {

namespace {

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data)
{
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    glib::guarded("forgetting what a page held",
                  [&] { (*static_cast<std::function<void()>*>(data))(); });
}

} // namespace

void on_new_document(Window const& window, std::function<void()> handler)
{
    WebKitWebView* view = gtk::native_web_view(window);
    // A window without a web view gets no connection, and the handler is dropped without ever
    // running.
    if (!view)
        return;
    g_signal_connect_data(view, "load-changed", G_CALLBACK(on_load_changed),
                          new std::function<void()>(std::move(handler)),
                          +[](gpointer data, GClosure*) {
                              delete static_cast<std::function<void()>*>(data);
                          },
                          GConnectFlags(0));
}

} // namespace shell
