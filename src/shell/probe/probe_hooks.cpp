/*
 * Gives each test hook its behaviour from an environment setting read through probe_setting. With
 * a setting absent, the hook does nothing.
 */
#include "shell/gtk/test_hooks.h"
#include "shell/probe/probe_server.h"
#include "shell/probe/probe_setting.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

// A test build: the seams of docs/testing.md, each inert unless its variable is set.
namespace shell::gtk::test_hooks {

namespace {
using probe::probe_setting;
} // namespace

std::optional<std::string> data_dir()
{
    return probe_setting("KELVO_PROBE_DATA_DIR");
}

void web_view_created(WebKitUserContentManager* content)
{
    // The endpoints are parsed without exceptions. Text that is not JSON is reported on stderr and
    // adds no script.
    auto endpoints = probe_setting("KELVO_PROBE_ENDPOINTS");
    if (!endpoints)
        return;
    auto parsed = nlohmann::json::parse(*endpoints, nullptr, false);
    if (parsed.is_discarded()) {
        std::fprintf(stderr, "probe: KELVO_PROBE_ENDPOINTS is not JSON\n");
        return;
    }
    // The script is built from the re-dumped parse, so it is a JSON literal rather than the raw
    // text. It runs in the top frame before the document's own scripts.
    std::string source = "globalThis.__KELVO_TEST_ENDPOINTS__ = Object.freeze(" + parsed.dump() + ");";
    g_autoptr(WebKitUserScript) script = webkit_user_script_new(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
}

void application_ready(Application const& app)
{
    // The probe server starts only when a socket path is set; a failure to start is printed and
    // does not stop the program.
    auto socket = probe_setting("KELVO_PROBE_SOCKET");
    if (!socket)
        return;
    if (auto started = probe::start_probe_server(app, *socket); !started)
        std::fprintf(stderr, "%s\n", started.error().c_str());
}

void refused(std::string_view kind, std::string_view detail)
{
    probe::note_refusal({{"kind", kind}, {"detail", detail}});
}

void context_menu_shown(std::vector<std::string> const& labels)
{
    // Context menus are recorded in the same list as refusals, with their labels as the detail.
    probe::note_refusal({{"kind", "context-menu"}, {"detail", labels}});
}

} // namespace shell::gtk::test_hooks
