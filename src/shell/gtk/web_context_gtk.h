#pragma once

#include "shell/core/result.h"
#include "shell/glib/gobject_ptr.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace shell {
struct ApplicationState;
}

namespace shell::gtk {

// The one web context of the application: persistent web-site data in the user's data
// folder named by the identifier, and the page's scheme registered as secure and
// CORS-enabled and served from the asset table.
Result<glib::GObjectPtr<WebKitWebContext>> create_web_context(std::shared_ptr<ApplicationState> const& app,
                                             std::string const& identifier);

// Serves the page's origin from the asset table (asset_scheme_gtk.cpp).
void register_asset_scheme(WebKitWebContext* context, std::weak_ptr<ApplicationState> app);

} // namespace shell::gtk
