#include "shell/gtk/page_background_gtk.h"

#include "shell/platform/atomic_file.h"
#include "shell/core/page_backgrounds.h"
#include "shell/core/page_origin.h"
#include "shell/core/worker_pool.h"
#include "shell/glib/guarded.h"
#include "shell/glib/source_id.h"

#include <jsc/jsc.h>

#include <cstring>
#include <map>
#include <optional>
#include <memory>

namespace shell::gtk {

namespace {

constexpr char kWorld[] = "kelvo-page-background";
constexpr char kHandler[] = "kelvoPageBackground";
constexpr char kFileName[] = "page-backgrounds.json";
constexpr gsize kMaxFileBytes = 64 * 1024;   // a few labels; anything larger is not ours
constexpr gsize kMaxColourBytes = 64;
// A page that flips its theme many times a second still makes one write.
constexpr guint kWriteDelayMs = 500;

// Runs in a world of its own: the page's scripts can neither see nor feed it. The root's
// background is what shows behind everything the page draws.
constexpr char kReporter[] = R"JS((() => {
  const report = () => window.webkit.messageHandlers.kelvoPageBackground.postMessage(
    getComputedStyle(document.documentElement).backgroundColor);
  new MutationObserver(report).observe(document.documentElement, { attributes: true });
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', report);
  if (document.readyState === 'complete') report();
  else addEventListener('load', report, { once: true });
})();)JS";

void paint(WindowState& window, Rgb colour)
{
    if (window.web_view) {
        GdkRGBA const rgba{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, 1.0};
        webkit_web_view_set_background_color(window.web_view, &rgba);
    }
    if (window.window) {
        // The window's own node only: what GTK draws before the web view's first frame.
        std::string const css = "window { background-color: " + css_hex(colour) + "; }";
        g_autoptr(GtkCssProvider) provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, css.c_str(), gssize(css.size()), nullptr);
        gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window.window)),
                                       GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
}

// One per data folder, shared by its windows' keepers. Never destroyed: a write still queued
// at the program's end must not find it gone.
KeptBackgrounds& kept_backgrounds(std::string const& path)
{
    static auto* const by_path = new std::map<std::string, std::unique_ptr<KeptBackgrounds>>;
    auto& kept = (*by_path)[path];
    if (!kept) {
        kept = std::make_unique<KeptBackgrounds>(
            [path] {
                g_autofree char* text = nullptr;
                gsize length = 0;
                if (!g_file_get_contents(path.c_str(), &text, &length, nullptr) || length > kMaxFileBytes)
                    return std::string();
                return std::string(text, length);
            },
            [path](std::string const& text) {
                // WebKit makes its data folder only once it first stores something.
                g_autofree char* folder = g_path_get_dirname(path.c_str());
                g_mkdir_with_parents(folder, 0700);
                if (auto written = replace_file_contents(path, text); !written)
                    g_warning("%s", written.error().c_str());
            });
    }
    return *kept;
}

// One per window, owned by its handler's connection to the content manager.
struct Keeper {
    std::string label;
    KeptBackgrounds& kept;
    std::optional<Rgb> painted;  // what the file holds, or will once written
    glib::SourceId write_timer;
};

void write_later(Keeper& keeper)
{
    keeper.kept.report(keeper.label, *keeper.painted);
    keeper.write_timer = glib::SourceId(g_timeout_add(kWriteDelayMs, +[](gpointer data) -> gboolean {
        auto& keeper = *static_cast<Keeper*>(data);
        keeper.write_timer.forget();
        glib::guarded("keeping the page's background", [&] {
            // The program's end waits for the write, so it never leaves half a file.
            file_work_pool().run([&kept = keeper.kept, pending = std::make_shared<PendingWrite>()] {
                kept.write();
            });
        });
        return G_SOURCE_REMOVE;
    }, &keeper));
}

void on_reported(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    glib::guarded("a page background report", [&] {
        auto& keeper = *static_cast<Keeper*>(data);
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (!jsc_value_is_string(value))
            return;
        g_autofree char* text = jsc_value_to_string(value);
        if (!text || std::strlen(text) > kMaxColourBytes)
            return;
        auto colour = parse_computed_colour(text);
        if (!colour || colour == keeper.painted)
            return;
        keeper.painted = colour;
        write_later(keeper);
    });
}

} // namespace

void keep_page_background(WebKitWebContext* context, WindowState& window, WebKitUserContentManager* content)
{
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context);
    char const* folder = data ? webkit_website_data_manager_get_base_data_directory(data) : nullptr;
    if (!folder)
        return;
    g_autofree char* path = g_build_filename(folder, kFileName, nullptr);

    auto& kept = kept_backgrounds(path);
    auto* keeper = new Keeper{window.label, kept, std::nullopt, {}};
    auto const backgrounds = kept.read();
    if (auto found = backgrounds.find(window.label); found != backgrounds.end()) {
        keeper->painted = found->second;
        paint(window, found->second);
    }

    std::string const page_pattern = std::string(kPageOrigin) + "/*";
    char const* const page_only[] = {page_pattern.c_str(), nullptr};
    g_autoptr(WebKitUserScript) script = webkit_user_script_new_for_world(
        kReporter, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
        kWorld, page_only, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_content_manager_register_script_message_handler_in_world(content, kHandler, kWorld);
    std::string const signal = std::string("script-message-received::") + kHandler;
    g_signal_connect_data(content, signal.c_str(), G_CALLBACK(on_reported), keeper,
                          +[](gpointer data, GClosure*) { delete static_cast<Keeper*>(data); },
                          GConnectFlags(0));
}

} // namespace shell::gtk
