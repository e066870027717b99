#pragma once

// Seams for the test probe. A test build (KELVO_TEST_HOOKS) links probe/probe_*.cpp; a
// product build links probe/hooks_off.cpp, whose hooks do nothing.

#include "shell/application.h"

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::gtk::test_hooks {

// A folder for the web-site data instead of the user's.
std::optional<std::string> data_dir();
// Before the page of a new web view loads.
void web_view_created(WebKitUserContentManager* content);
// After the configured windows exist, before the setup step.
void application_ready(Application const& app);
// What the web view was kept from doing ("print", "fullscreen", "download" with its address),
// and the items of each context menu as shown (none: no menu); the probe's op "refusals".
void refused(std::string_view kind, std::string_view detail);
void context_menu_shown(std::vector<std::string> const& labels);

} // namespace shell::gtk::test_hooks
