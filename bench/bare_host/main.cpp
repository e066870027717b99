// The benchmark's reference host: one GTK window holding one web view and nothing else, so
// that what the program costs beyond it can be read off side by side.
//
//   kelvo-bare-host URL [--acceleration=auto|flip|default|never] [--init-script=FILE]
//   kelvo-bare-host --print-policy      prints what "auto" chooses here: "off" or "default"
//
// "auto" is the program's own policy, decided by the same code; "flip" is its opposite.
// Requests arrive on standard input, one JSON object a line, {"id":1,"script":"return 1"}
// (the script is the body of an async function run in the page), and each answer is one line
// on standard output, {"id":1,"ok":true,"value":1} or {"id":1,"ok":false,"error":"…"}.
// End of input ends the host.

#include "shell/core/acceleration_policy.h"
#include "shell/gtk/acceleration_gtk.h"
#include "shell/gtk/gpu_facts_linux.h"

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using nlohmann::json;

namespace {

WebKitWebView* g_view = nullptr;

void answer(json const& line)
{
    std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void on_script_done(GObject* source, GAsyncResult* result, gpointer data)
{
    json* id = static_cast<json*>(data);
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        answer({{"id", *id}, {"ok", false}, {"error", error ? error->message : "script failed"}});
    } else {
        json parsed = nullptr;
        if (!jsc_value_is_undefined(value)) {
            g_autofree char* text = jsc_value_to_json(value, 0);
            if (text)
                parsed = json::parse(text, nullptr, false);
        }
        answer({{"id", *id}, {"ok", true}, {"value", parsed}});
    }
    delete id;
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer)
{
    g_autofree char* line = nullptr;
    GIOStatus status = g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr);
    if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    if (!line)
        return G_SOURCE_CONTINUE;
    json request = json::parse(line, nullptr, false);
    if (request.is_discarded() || !request.is_object()) {
        answer({{"id", nullptr}, {"ok", false}, {"error", "not a JSON object"}});
        return G_SOURCE_CONTINUE;
    }
    std::string script = request.value("script", "");
    webkit_web_view_call_async_javascript_function(g_view, script.c_str(), gssize(script.size()), nullptr,
                                                   nullptr, nullptr, nullptr, on_script_done,
                                                   new json(request.value("id", json())));
    return G_SOURCE_CONTINUE;
}

std::string read_file(char const* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL [--acceleration=auto|flip|default|never] [--init-script=FILE]\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--print-policy") == 0) {
        bool const policy_off = shell::choose_acceleration(shell::gtk::probe_gpu()) == shell::Acceleration::Off;
        std::puts(policy_off ? "off" : "default");
        return 0;
    }
    gtk_init(&argc, &argv);
    std::string acceleration = "auto";
    std::string init_script;
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "--acceleration=", 15) == 0)
            acceleration = argv[i] + 15;
        else if (std::strncmp(argv[i], "--init-script=", 14) == 0)
            init_script = read_file(argv[i] + 14);
    }

    // "auto" is what the program decides here, set up as the program sets it up; "flip" the
    // other policy, with the engine's own start-up.
    auto decided = shell::Acceleration::Off;
    if (acceleration == "auto") {
        decided = shell::gtk::decide_acceleration();
    } else {
        bool const policy_off = shell::choose_acceleration(shell::gtk::probe_gpu()) == shell::Acceleration::Off;
        bool const never = acceleration == "never" || (acceleration == "flip" && !policy_off);
        decided = never ? shell::Acceleration::Off : shell::Acceleration::Default;
    }
    WebKitSettings* settings = webkit_settings_new();
    shell::gtk::apply_acceleration(settings, decided);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (!init_script.empty()) {
        WebKitUserScript* script = webkit_user_script_new(init_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }
    g_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, "user-content-manager",
                                          content, nullptr));
    g_object_unref(settings);
    g_object_unref(content);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1000, 720);  // the program's window `main`
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(g_view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(g_view, argv[1]);

    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input, nullptr);
    gtk_main();
    g_io_channel_unref(input);
    return 0;
}
