#pragma once

// The icon's menu as a status notifier host reads it: a dbusmenu tree on the session bus,
// served by libdbusmenu-glib. Glue only: include it from backend files.

#include "shell/core/result.h"
#include "shell/glib/gobject_ptr.h"
#include "shell/tray.h"

#include <libdbusmenu-glib/server.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell::gtk {

class StatusNotifierMenu {
public:
    using OnItem = std::function<void(std::string const& item_id)>;

    // Serves the items at `path` on the session bus; each activation reports the item's id.
    static Result<std::unique_ptr<StatusNotifierMenu>> create(std::string path,
                                                              MenuOptions const& options,
                                                              OnItem on_item);
    ~StatusNotifierMenu();
    StatusNotifierMenu(StatusNotifierMenu const&) = delete;
    StatusNotifierMenu& operator=(StatusNotifierMenu const&) = delete;

    std::string const& path() const { return m_path; }

private:
    StatusNotifierMenu() = default;
    static void on_activated(DbusmenuMenuitem* item, guint timestamp, gpointer data);
    // Submenus are items with children of their own.
    Result<void> add_items(DbusmenuMenuitem* parent, std::vector<MenuItemOptions> const& items);

    std::string m_path;
    OnItem m_on_item;
    glib::GObjectPtr<DbusmenuMenuitem> m_root;
    std::vector<glib::GObjectPtr<DbusmenuMenuitem>> m_connected;  // the items that call back
    glib::GObjectPtr<DbusmenuServer> m_server;
};

} // namespace shell::gtk
