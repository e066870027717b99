/*
 * Creates the application's WebKit context. The data and cache folders come from a test hook or
 * from the user's XDG folders joined with the identifier, and a website data manager built on them
 * backs the context. The page's scheme is then marked secure and CORS-enabled, the asset scheme is
 * registered and downloads are refused.
 */
#include "shell/gtk/web_context_gtk.h"

#include "shell/core/page_origin.h"
#include "shell/gtk/test_hooks.h"
#include "shell/gtk/web_view_extensions.h"

namespace shell::gtk {

Result<glib::GObjectPtr<WebKitWebContext>> create_web_context(std::shared_ptr<ApplicationState> const& app,
                                             std::string const& identifier)
{
    // Data and cache are kept apart, as XDG asks; both are named by the identifier so that
    // they stay the same across releases.
    std::string data_dir, cache_dir;
    // Both folders sit under the one test root: for "/tmp/t", "/tmp/t/data" and "/tmp/t/cache".
    if (auto override_dir = test_hooks::data_dir()) {
        data_dir = *override_dir + "/data";
        cache_dir = *override_dir + "/cache";
    } else {
        g_autofree char* data = g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr);
        g_autofree char* cache = g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr);
        data_dir = data;
        cache_dir = cache;
    }
    glib::GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
    if (!manager)
        return Failure{"cannot create the web-site data manager"};
    glib::GObjectPtr<WebKitWebContext> context(
        webkit_web_context_new_with_website_data_manager(manager.get()));
    if (!context)
        return Failure{"cannot create the web context"};
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    std::string scheme(kPageScheme);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    // The handler gets a weak_ptr, so it does not keep the application state alive.
    register_asset_scheme(context.get(), app);
    refuse_downloads(context.get());
    return context;
}

} // namespace shell::gtk
