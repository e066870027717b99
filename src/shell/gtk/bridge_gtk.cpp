#include "shell/gtk/web_view_extensions.h"

#include "shell/app/application_shared.h"
#include "shell/command_message.h"
#include "shell/platform/bridge_message.h"
#include "shell/platform/bridge_script.h"
#include "shell/core/page_origin.h"
#include "shell/core/sliced_queue.h"
#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"
#include "shell/glib/source_id.h"
#include "shell/gtk/window_gtk.h"

#include <jsc/jsc.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell::gtk {

namespace {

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

// A string property's length in UTF-16 units (0 when missing or not a string), read without
// copying the text out of the engine.
std::size_t string_length(JSCValue* object, char const* name)
{
    g_autoptr(JSCValue) value = jsc_value_object_get_property(object, name);
    if (!value || !jsc_value_is_string(value))
        return 0;
    g_autoptr(JSCValue) length = jsc_value_object_get_property(value, "length");
    if (!length || !jsc_value_is_number(length))
        return 0;
    double const units = jsc_value_to_double(length);
    return units > 0 ? std::size_t(units) : 0;
}

// The page's call completes once, with the answer's JSON text or the error text.
CommandMessage::ReplySink reply_sink(WebKitScriptMessageReply* raw, JSCContext* context)
{
    std::shared_ptr<WebKitScriptMessageReply> reply(webkit_script_message_reply_ref(raw),
                                                    ReplyUnref{});
    std::shared_ptr<JSCContext> js(glib::GObjectPtr<JSCContext>(JSC_CONTEXT(g_object_ref(context))));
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

// Refused once this much is already waiting: a page that floods the bridge gets answers
// instead of holding the host's memory.
constexpr std::size_t kMaxWaitingBytes = 64 * 1024 * 1024;
// How long one turn of the main loop runs the page's commands before it attends to the rest.
constexpr auto kCommandSlice = std::chrono::milliseconds(20);

// What one web view's bridge needs when a message arrives.
struct BridgeHost {
    Application app;
    Window window;
    std::string token;
    // The main frame's address as of its last committed load. The web view's current address
    // moves as soon as a navigation starts, while the old document still runs and may post.
    std::shared_ptr<std::string> committed_uri;
    // Counts the documents committed: a command still waiting when its document went is
    // not run for the next one.
    std::shared_ptr<std::uint64_t> documents;
    // The page's commands, waiting for their turn of the main loop; declared before the
    // source that drains them, which goes first.
    SlicedQueue waiting{kMaxWaitingBytes};
    glib::SourceId drain{};
};

// Reads the message's texts in its turn: copying them out of the engine is work too, which
// a burst would otherwise do all at once.
void run_command(BridgeHost& host, std::uint64_t document, JSCValue* value,
                 CommandMessage::ReplySink& sink)
{
    if (document != *host.documents)
        return sink(CommandError{std::string(kBridgeRefused)});
    BridgeFields fields{string_property(value, "cmd"), string_property(value, "token"),
                        string_property(value, "args"), string_property(value, "bytes"),
                        string_property(value, "headers")};
    auto request = read_bridge_message(fields, host.token);
    if (!request)
        return sink(CommandError{request.error()});
    CommandCaller caller{host.window.label(), host.window.web_view().label(),
                         std::string(kPageOrigin), true};
    if (request->bytes) {
        CommandMessage message(host.app, std::move(request->command), std::move(*request->bytes),
                               std::move(request->args_json), std::move(caller), std::move(sink));
        host.app.dispatch_command(message);
    } else {
        CommandMessage message(host.app, std::move(request->command),
                               std::move(request->args_json), std::move(caller), std::move(sink));
        host.app.dispatch_command(message);
    }
}

gboolean drain_commands(gpointer data)
{
    auto& host = *static_cast<BridgeHost*>(data);
    bool const more = glib::guarded("the page's commands", false, [&] {
        return host.waiting.run_slice(kCommandSlice);
    });
    if (more || !host.waiting.empty())
        return G_SOURCE_CONTINUE;
    host.drain.forget();
    return G_SOURCE_REMOVE;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data)
{
    auto& host = *static_cast<BridgeHost*>(data);
    return glib::guarded("bridge message", gboolean(TRUE), [&]() -> gboolean {
        // Only the page of the program's own origin, in the main frame that received the
        // script (and with it the token), may use the bridge.
        if (!is_page_url(*host.committed_uri) || !jsc_value_is_object(value)) {
            webkit_script_message_reply_return_error_message(reply, "bridge message refused");
            return TRUE;
        }
        // A message too long to read is refused before any of it is copied or parsed.
        BridgeLengths lengths{string_length(value, "cmd"), string_length(value, "token"),
                              string_length(value, "args"), string_length(value, "bytes"),
                              string_length(value, "headers")};
        if (auto fits = check_bridge_lengths(lengths); !fits) {
            webkit_script_message_reply_return_error_message(reply, fits.error().c_str());
            return TRUE;
        }
        std::size_t const weight = lengths.cmd + lengths.args + lengths.bytes + lengths.headers;
        auto sink = reply_sink(reply, jsc_value_get_context(value));
        std::shared_ptr<JSCValue> kept(glib::GObjectPtr<JSCValue>(JSC_VALUE(g_object_ref(value))));
        // Read, parsed and run in its turn: a burst of commands never holds the main loop at
        // once.
        bool const queued = host.waiting.push(
            [&host, document = *host.documents, kept, sink]() mutable {
                run_command(host, document, kept.get(), sink);
            },
            weight);
        if (!queued) {
            sink(CommandError{"bridge message refused: more than "
                              + std::to_string(kMaxWaitingBytes)
                              + " bytes of commands are waiting; send fewer at once"});
            return TRUE;
        }
        if (!host.drain)
            host.drain = glib::SourceId(g_idle_add_full(G_PRIORITY_DEFAULT, drain_commands, &host,
                                                        nullptr));
        return TRUE;
    });
}

struct PageWatch {
    std::shared_ptr<std::string> committed_uri;
    std::shared_ptr<std::uint64_t> documents;
};

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    auto const& watch = *static_cast<PageWatch*>(data);
    glib::guarded("a new document", [&] {
        char const* uri = webkit_web_view_get_uri(view);
        *watch.committed_uri = uri ? uri : "";
        ++*watch.documents;
    });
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
    auto documents = std::make_shared<std::uint64_t>(0);
    auto* host = new BridgeHost{app, window, new_token(), committed_uri, documents};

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
                              new PageWatch{committed_uri, documents},
                              +[](gpointer data, GClosure*) { delete static_cast<PageWatch*>(data); },
                              GConnectFlags(0));
    }
    attach_sets(app, window);
}

} // namespace shell::gtk
