#include "shell/gtk/test_hooks.h"
#include "shell/test_faults.h"
#include "shell/updater_seams.h"

// A product build: no seams. The program reads no environment of its own.
namespace shell::gtk::test_hooks {

std::optional<std::string> data_dir()
{
    return std::nullopt;
}

void web_view_created(WebKitUserContentManager*)
{
}

void application_ready(Application const&)
{
}

void refused(std::string_view, std::string_view)
{
}

void context_menu_shown(std::vector<std::string> const&)
{
}

} // namespace shell::gtk::test_hooks

namespace shell {

bool fault_injected(std::string_view)
{
    return false;
}

std::optional<std::string> test_update_endpoint()
{
    return std::nullopt;
}

std::optional<std::string> test_update_ca_file()
{
    return std::nullopt;
}

std::optional<long> test_update_stall_seconds()
{
    return std::nullopt;
}

} // namespace shell
