/*
 * Serves the test probe on a Unix socket. Each accepted connection gets a Connection shared
 * through ConnectionPtr. read_next and on_line then read one line at a time, each pending read
 * holding its own heap-allocated ConnectionPtr. The connection lives until the last read ends and
 * no eval still holds it. handle answers each request with one JSON line. An eval answers later
 * from on_eval_done, so answers can arrive out of order, matched to requests by id. Refusals
 * collect in a process-wide array.
 */
#include "shell/probe/probe_server.h"

#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"
#include "shell/gtk/window_gtk.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>
#include <jsc/jsc.h>

#include <nlohmann/json.hpp>

#include <memory>

namespace shell::probe {

namespace {

using nlohmann::json;

struct Connection {
    // The input stream reads the socket's own input stream, so reads and writes share one
    // connection.
    Connection(Application a, GSocketConnection* s)
        : app(std::move(a)), socket(glib::ref_object(s)),
          input(g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(s))))
    {
    }
    Application app;
    // Members are destroyed in reverse order, so the input stream goes before the socket it reads.
    glib::GObjectPtr<GSocketConnection> socket;
    // Declared after the socket, whose stream it reads: it goes first.
    glib::GObjectPtr<GDataInputStream> input;
};
using ConnectionPtr = std::shared_ptr<Connection>;

void write_line(Connection& connection, json const& answer)
{
    std::string line = answer.dump() + "\n";
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection.socket.get()));
    // The write blocks until the whole line is sent, and any error is ignored.
    g_output_stream_write_all(out, line.data(), line.size(), nullptr, nullptr, nullptr);
}

void answer_error(Connection& connection, json const& id, std::string const& error)
{
    write_line(connection, {{"id", id}, {"ok", false}, {"error", error}});
}

struct EvalCall {
    ConnectionPtr connection;
    json id;
};

void on_eval_done(GObject* source, GAsyncResult* result, gpointer data)
{
    // The EvalCall was allocated in handle. Owning it here frees it on every path, and with it
    // this call's share of the connection.
    std::unique_ptr<EvalCall> call(static_cast<EvalCall*>(data));
    // When the body fails, the second callable answers with the reason, so the request still gets
    // an answer.
    glib::guarded_or("the probe's script", "unknown error", [&] {
        g_autoptr(GError) error = nullptr;
        g_autoptr(JSCValue) value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error);
        if (!value)
            return answer_error(*call->connection, call->id, error ? error->message : "script failed");
        json answer = nullptr;
        // An undefined result is answered as null. Otherwise the value goes through JSON text.
        if (!jsc_value_is_undefined(value)) {
            g_autofree char* text = jsc_value_to_json(value, 0);
            if (text)
                answer = json::parse(text, nullptr, false);
        }
        write_line(*call->connection, {{"id", call->id}, {"ok", true}, {"value", answer}});
    }, [&](std::string const& reason) { answer_error(*call->connection, call->id, reason); });
}

json& refusals()
{
    // The array lives as long as the process.
    static json noted = json::array();
    return noted;
}

void handle(ConnectionPtr const& connection, std::string const& line)
{
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object())
        return answer_error(*connection, nullptr, "not a JSON object");
    // The id is echoed back unchanged, and is null when the request has none.
    json id = request.value("id", json());
    std::string op = request.value("op", "");
    if (op == "eval") {
        auto window = connection->app.window("main");
        if (!window || !gtk::native_web_view(*window))
            return answer_error(*connection, id, "window main does not exist");
        std::string script = request.value("script", "");
        // The script is a function body, so it must use return to give a value. The EvalCall
        // carries a share of the connection, which keeps it open until the answer is written.
        webkit_web_view_call_async_javascript_function(gtk::native_web_view(*window), script.c_str(),
                                                       gssize(script.size()), nullptr, nullptr,
                                                       nullptr, nullptr, on_eval_done,
                                                       new EvalCall{connection, id});
        return;
    }
    if (op == "exit") {
        // The answer is written before the exit is requested, so the client receives it first.
        write_line(*connection, {{"id", id}, {"ok", true}, {"value", nullptr}});
        connection->app.request_exit(request.value("code", 0));
        return;
    }
    if (op == "close") {
        // What a window manager's close button does; a Wayland compositor offers a test no
        // other way to ask.
        auto window = connection->app.window("main");
        GtkWindow* native = window ? gtk::native_window(*window) : nullptr;
        if (!native)
            return answer_error(*connection, id, "window main does not exist");
        // The answer is written before closing, because the close may tear the window down.
        write_line(*connection, {{"id", id}, {"ok", true}, {"value", nullptr}});
        gtk_window_close(native);
        return;
    }
    if (op == "refusals")
        return write_line(*connection, {{"id", id}, {"ok", true}, {"value", refusals()}});
    // A request without op gets "unknown op " with an empty name.
    answer_error(*connection, id, "unknown op " + op);
}

// Declared ahead of on_line because the two call each other.
void read_next(ConnectionPtr connection);

void on_line(GObject* source, GAsyncResult* result, gpointer data)
{
    // The holder is one share of the connection. Each return drops it, so when no other share is
    // left, a closed stream ends the connection.
    std::unique_ptr<ConnectionPtr> holder(static_cast<ConnectionPtr*>(data));
    glib::guarded("the probe's connection", [&] {
        gsize length = 0;
        g_autofree char* line = g_data_input_stream_read_line_finish_utf8(
            G_DATA_INPUT_STREAM(source), result, &length, nullptr);
        if (!line)
            return;  // closed: the holder releases the connection
        glib::guarded_or("a probe request", "unknown error", [&] { handle(*holder, line); },
                         [&](std::string const& reason) { answer_error(**holder, nullptr, reason); });
        // Only after a request is handled is the next line read, so requests on one connection are
        // taken in order.
        read_next(*holder);
    });
}

void read_next(ConnectionPtr connection)
{
    GDataInputStream* input = connection->input.get();
    g_data_input_stream_read_line_async(input, G_PRIORITY_DEFAULT, nullptr, on_line,
                                        new ConnectionPtr(std::move(connection)));
}

struct Server {
    Application app;
};

gboolean on_incoming(GSocketService*, GSocketConnection* socket, GObject*, gpointer data)
{
    glib::guarded("the probe's new connection", [&] {
        // Each connection gets its own copy of the application handle.
        read_next(std::make_shared<Connection>(static_cast<Server*>(data)->app, socket));
    });
    // TRUE tells GSocketService that this handler took the connection.
    return TRUE;
}

} // namespace

void note_refusal(nlohmann::json refusal)
{
    refusals().push_back(std::move(refusal));
}

Result<void> start_probe_server(Application const& app, std::string const& socket_path)
{
    // A socket file left from an earlier run is removed first, so binding the path does not fail.
    g_unlink(socket_path.c_str());
    GSocketService* service = g_socket_service_new();  // kept for the life of the process
    g_autoptr(GSocketAddress) address = g_unix_socket_address_new(socket_path.c_str());
    g_autoptr(GError) error = nullptr;
    if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                       G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error))
        return Failure{std::string("probe: cannot listen on ") + socket_path + ": " + error->message};
    // The Server is deleted by the closure's destroy notify, when the handler is disconnected.
    g_signal_connect_data(service, "incoming", G_CALLBACK(on_incoming), new Server{app},
                          +[](gpointer data, GClosure*) { delete static_cast<Server*>(data); },
                          GConnectFlags(0));
    g_socket_service_start(service);
    return {};
}

} // namespace shell::probe
