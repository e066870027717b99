#include "shell/glib/guarded.h"
#include "shell/gtk/test_hooks.h"
#include "shell/gtk/web_view_extensions.h"

#include <string>
#include <vector>

namespace shell::gtk {

namespace {

// What a text field needs: the clipboard, selecting, typing in other scripts, spelling.
// Everything else the web view offers (opening or saving links and images, reloading, the
// inspector, media controls) reaches further than the page's grants.
bool is_editing_action(WebKitContextMenuAction action)
{
    switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
        return true;
    default:
        return false;
    }
}

std::string label_of(WebKitContextMenuItem* item)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkAction* action = webkit_context_menu_item_get_action(item);
    char const* label = action ? gtk_action_get_label(action) : nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
    std::string text;
    for (char const* c = label ? label : ""; *c; ++c)
        if (*c != '_')  // mnemonic marks
            text += *c;
    return text;
}

// Answers whether nothing is left to show.
bool keep_editing_items(WebKitContextMenu* menu)
{
    std::vector<WebKitContextMenuItem*> dropped;
    bool after_item = false;  // a separator is kept only between two kept items
    WebKitContextMenuItem* pending_separator = nullptr;
    for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
        if (webkit_context_menu_item_is_separator(item)) {
            if (!after_item || pending_separator)
                dropped.push_back(item);
            else
                pending_separator = item;
            continue;
        }
        if (!is_editing_action(webkit_context_menu_item_get_stock_action(item))) {
            dropped.push_back(item);
            continue;
        }
        after_item = true;
        pending_separator = nullptr;
    }
    if (pending_separator)
        dropped.push_back(pending_separator);
    for (auto* item : dropped)
        webkit_context_menu_remove(menu, item);

    std::vector<std::string> kept;
    for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next)
        if (!webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(at->data)))
            kept.push_back(label_of(WEBKIT_CONTEXT_MENU_ITEM(at->data)));
    test_hooks::context_menu_shown(kept);
    return webkit_context_menu_get_n_items(menu) == 0;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                         WebKitHitTestResult*, gpointer)
{
    // TRUE: no menu at all, which is also what a menu that could not be cut down gets.
    return glib::guarded("the page's context menu", gboolean(TRUE),
                         [&]() -> gboolean { return keep_editing_items(menu); });
}

gboolean on_print(WebKitWebView*, WebKitPrintOperation*, gpointer)
{
    glib::guarded("refusing to print", [] { test_hooks::refused("print", ""); });
    return TRUE;  // handled: no print dialog
}

gboolean on_enter_fullscreen(WebKitWebView*, gpointer)
{
    glib::guarded("refusing full screen", [] { test_hooks::refused("fullscreen", ""); });
    return TRUE;  // the window stays as it is
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    // Files reach the user's folders only through the save dialog and the scoped write.
    WebKitURIRequest* request = webkit_download_get_request(download);
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    webkit_download_cancel(download);
    glib::guarded("refusing a download", [&] { test_hooks::refused("download", uri ? uri : ""); });
}

} // namespace

void limit_to_grants(WebKitWebView* view)
{
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
    g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
    // The page is told that full screen is not available (its request rejects); should a
    // request get through all the same, the window does not follow it.
    webkit_settings_set_enable_fullscreen(webkit_web_view_get_settings(view), FALSE);
    g_signal_connect(view, "enter-fullscreen", G_CALLBACK(on_enter_fullscreen), nullptr);
}

void refuse_downloads(WebKitWebContext* context)
{
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

} // namespace shell::gtk
