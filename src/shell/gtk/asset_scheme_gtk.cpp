/*
 * Serves the page's embedded files through a custom URI scheme on the web context. Each request is
 * checked against the fixed page host, its path is looked up in the application's asset table, and
 * the asset is decompressed and answered with a memory stream and a content type. Every failure,
 * including an exception from serving, finishes the request with an error, so no request is left
 * unanswered.
 */
#include "shell/context/app_context.h"
#include "shell/glib/guarded.h"
#include "shell/platform/asset_table.h"
#include "shell/core/page_origin.h"
#include "shell/gtk/application_gtk.h"
#include "shell/gtk/web_context_gtk.h"

#include <string>

namespace shell::gtk {

namespace {

struct SchemeData {
    // Weak, so the scheme handler does not keep the application alive; requests that arrive after
    // it has ended fail.
    std::weak_ptr<ApplicationState> app;
};

void fail(WebKitURISchemeRequest* request, std::string const& message)
{
    // Every failure uses the not-found code; only the message tells the cases apart.
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
}

void serve(WebKitURISchemeRequest* request, SchemeData const& data)
{
    auto app = data.app.lock();
    if (!app)
        return fail(request, "the application has ended");
    // One fixed origin: another host under the page's scheme is not the page.
    g_autoptr(GUri) uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
    // g_strcmp0 also treats a URI without a host as a mismatch.
    if (!uri || g_strcmp0(g_uri_get_host(uri), std::string(kPageHost).c_str()) != 0)
        return fail(request, "unknown page origin");
    std::string path = g_uri_get_path(uri) ? g_uri_get_path(uri) : "";

    EmbeddedAsset const* asset = resolve_asset(app->context.assets, path);
    if (!asset)
        return fail(request, "no page entry for " + path);
    auto bytes = decompress_asset(*asset);
    if (!bytes)
        return fail(request, bytes.error());

    std::string body = std::move(bytes).value();
    gsize size = body.size();
    // The text moves to the heap so GBytes can hold it without a copy; the free function deletes
    // it when the last reference goes.
    auto* owned = new std::string(std::move(body));
    g_autoptr(GBytes) gbytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                                [](gpointer p) { delete static_cast<std::string*>(p); },
                                                owned);
    g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(gbytes);
    g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, gint64(size));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    // The type comes from the asset's stored path, not from the requested one.
    std::string type(content_type_for(asset->path));
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    // The page's own scripts read headers too (fetch); give them the same type.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    // No content-security policy is configured, so no policy header is sent.
    webkit_uri_scheme_request_finish_with_response(request, response);
}

} // namespace

void register_asset_scheme(WebKitWebContext* context, std::weak_ptr<ApplicationState> app)
{
    std::string scheme(kPageScheme);
    // The context deletes the SchemeData through the destroy notify when it drops the handler.
    webkit_web_context_register_uri_scheme(
        context, scheme.c_str(),
        [](WebKitURISchemeRequest* request, gpointer user_data) {
            glib::guarded_or(
                "serving the page", "cannot serve the request",
                [&] { serve(request, *static_cast<SchemeData*>(user_data)); },
                [&](std::string const& reason) { fail(request, reason); });
        },
        new SchemeData{std::move(app)}, [](gpointer p) { delete static_cast<SchemeData*>(p); });
}

} // namespace shell::gtk
