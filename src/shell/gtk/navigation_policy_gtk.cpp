#include "shell/gtk/web_view_extensions.h"

#include "shell/core/page_origin.h"
#include "shell/glib/guarded.h"

#include <string>
#include <string_view>

namespace shell::gtk {

namespace {

gboolean decide_policy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(navigation);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        // WebKit asks the same for sub-frames, and cannot tell them apart here; "about:" is
        // what a frame of the page's own making (srcdoc, blank) loads, and a main frame that
        // went there would show an empty document, whose messages the bridge refuses.
        if (uri && (is_page_url(uri) || std::string_view(uri).starts_with("about:")))
            return FALSE;  // WebKit's own handling: load it
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        webkit_policy_decision_ignore(decision);
        return TRUE;
    default:
        return FALSE;
    }
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer)
{
    gboolean handled = TRUE;
    // A navigation the check could not clear does not load.
    glib::guarded_or(
        "a navigation's policy", "unknown error", [&] { handled = decide_policy(decision, type); },
        [&](std::string const&) { webkit_policy_decision_ignore(decision); });
    return handled;
}

} // namespace

void confine_to_page_origin(WebKitWebView* view)
{
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

} // namespace shell::gtk
