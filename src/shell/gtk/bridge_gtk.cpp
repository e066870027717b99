#include "shell/gtk/web_view_extensions.h"

#include "shell/command_message.h"
#include "shell/core/bridge_message.h"
#include "shell/core/bridge_script.h"
#include "shell/core/page_origin.h"
#include "shell/sets/event_set.h"
#include "shell/gtk/window_gtk.h"

#include <jsc/jsc.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell::gtk {

namespace {

// What one web view's bridge needs when a message arrives.
struct BridgeHost {
    Application app;
    Window window;
    std::string token;
    // The main frame's address as of its last committed load. The web view's current address
    // moves as soon as a navigation starts, while the old document still runs and may post.
    std::shared_ptr<std::string> committed_uri;
};

struct ReplyUnref {
    void operator()(WebKitScriptMessageReply* reply) const noexcept
    {
        webkit_script_message_reply_unref(reply);
    }
};

// The whole text with its length: a NUL inside it must be seen, not end it.
std::optional<std::string> string_property(JSCValue* object, char const* name)
{
    g_autoptr(JSCValue) value = jsc_value_object_get_property(object, name);
    if (!value || !jsc_value_is_string(value))
        return std::nullopt;
    g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value);
    if (!bytes)
        return std::string();
    gsize size = 0;
    auto const* data = static_cast<char const*>(g_bytes_get_data(bytes, &size));
    return std::string(data ? data : "", data ? size : 0);
}

// The page's call completes once, with the answer's JSON text or the error text.
CommandMessage::ReplySink reply_sink(WebKitScriptMessageReply* raw, JSCContext* context)
{
    std::shared_ptr<WebKitScriptMessageReply> reply(webkit_script_message_reply_ref(raw),
                                                    ReplyUnref{});
    std::shared_ptr<JSCContext> js(JSC_CONTEXT(g_object_ref(context)),
                                   [](JSCContext* c) { g_object_unref(c); });
    return [reply, js](CommandReply answer) {
        if (auto const* error = std::get_if<CommandError>(&answer)) {
            webkit_script_message_reply_return_error_message(reply.get(), error->text.c_str());
            return;
        }
        std::string text;
        try {
            if (auto* written = std::get_if<CommandJsonText>(&answer))
                text = std::move(written->text);
            else
                text = std::get<nlohmann::json>(answer).dump();
        } catch (std::exception const& e) {
            webkit_script_message_reply_return_error_message(
                reply.get(), (std::string("cannot serialise the answer: ") + e.what()).c_str());
            return;
        }
        g_autoptr(JSCValue) value = jsc_value_new_string(js.get(), text.c_str());
        webkit_script_message_reply_return_value(reply.get(), value);
    };
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data)
{
    auto& host = *static_cast<BridgeHost*>(data);
    try {
        // Only the page of the program's own origin, in the main frame that received the
        // script (and with it the token), may use the bridge.
        if (!is_page_url(*host.committed_uri) || !jsc_value_is_object(value)) {
            webkit_script_message_reply_return_error_message(reply, "bridge message refused");
            return TRUE;
        }
        BridgeFields fields{string_property(value, "cmd"), string_property(value, "token"),
                            string_property(value, "args"), string_property(value, "bytes"),
                            string_property(value, "headers")};
        auto request = read_bridge_message(fields, host.token);
        if (!request) {
            webkit_script_message_reply_return_error_message(reply, request.error().c_str());
            return TRUE;
        }

        CommandCaller caller{host.window.label(), host.window.web_view().label(),
                             std::string(kPageOrigin), true};
        auto sink = reply_sink(reply, jsc_value_get_context(value));
        if (request->bytes) {
            CommandMessage message(host.app, std::move(request->command),
                                   std::move(*request->bytes), std::move(request->args_json),
                                   std::move(caller), std::move(sink));
            host.app.dispatch_command(message);
        } else {
            CommandMessage message(host.app, std::move(request->command),
                                   std::move(request->args_json), std::move(caller),
                                   std::move(sink));
            host.app.dispatch_command(message);
        }
    } catch (std::exception const& e) {
        g_warning("bridge message failed: %s", e.what());
    } catch (...) {
        g_warning("bridge message failed");
    }
    return TRUE;
}

struct PageWatch {
    std::weak_ptr<ApplicationState> app;
    std::string label;
    std::shared_ptr<std::string> committed_uri;
};

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    auto const& watch = *static_cast<PageWatch*>(data);
    char const* uri = webkit_web_view_get_uri(view);
    *watch.committed_uri = uri ? uri : "";
    if (auto state = watch.app.lock())
        forget_page_listeners(Application(state), watch.label);
}

std::string new_token()
{
    g_autofree char* token = g_uuid_string_random();
    return token;
}

} // namespace

void install_bridge(Application const& app, Window const& window, WebKitUserContentManager* content)
{
    auto committed_uri = std::make_shared<std::string>();
    auto* host = new BridgeHost{app, window, new_token(), committed_uri};

    // Only documents of the page's origin get the script and its token: not about:blank, not
    // about:srcdoc, which a page can make and fill as it likes.
    std::string const script = bridge_page_script(host->token);
    std::string const page_pattern = std::string(kPageOrigin) + "/*";
    char const* const page_only[] = {page_pattern.c_str(), nullptr};
    g_autoptr(WebKitUserScript) user_script = webkit_user_script_new(
        script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, page_only, nullptr);
    webkit_user_content_manager_add_script(content, user_script);

    webkit_user_content_manager_register_script_message_handler_with_reply(
        content, std::string(kBridgeHandlerName).c_str(), nullptr);
    std::string const signal =
        "script-message-with-reply-received::" + std::string(kBridgeHandlerName);
    g_signal_connect_data(content, signal.c_str(), G_CALLBACK(on_message), host,
                          +[](gpointer data, GClosure*) { delete static_cast<BridgeHost*>(data); },
                          GConnectFlags(0));

    if (WebKitWebView* view = native_web_view(window)) {
        g_signal_connect_data(view, "load-changed", G_CALLBACK(on_load_changed),
                              new PageWatch{app.state(), window.label(), committed_uri},
                              +[](gpointer data, GClosure*) { delete static_cast<PageWatch*>(data); },
                              GConnectFlags(0));
    }
    attach_focus_events(app, window);
}

} // namespace shell::gtk
