#include "shell/gtk/tray_sni_menu_gtk.h"

#include "shell/core/tray_pixmap.h"

#include <libdbusmenu-glib/menuitem.h>

namespace shell::gtk {

namespace {
constexpr char kItemIdKey[] = "kelvo-item-id";
}

Result<std::unique_ptr<StatusNotifierMenu>> StatusNotifierMenu::create(std::string path,
                                                                       MenuOptions const& options,
                                                                       OnItem on_item)
{
    std::unique_ptr<StatusNotifierMenu> menu(new StatusNotifierMenu());
    menu->m_path = std::move(path);
    menu->m_on_item = std::move(on_item);
    menu->m_root.reset(dbusmenu_menuitem_new());
    for (auto const& entry : options.items) {
        if (entry.id.empty())
            return Failure{"a tray menu item needs an id"};
        glib::GObjectPtr<DbusmenuMenuitem> item(dbusmenu_menuitem_new());
        dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_LABEL,
                                       dbusmenu_label(entry.text).c_str());
        dbusmenu_menuitem_property_set_bool(item.get(), DBUSMENU_MENUITEM_PROP_ENABLED,
                                            entry.enabled);
        g_object_set_data_full(G_OBJECT(item.get()), kItemIdKey, g_strdup(entry.id.c_str()),
                               g_free);
        g_signal_connect(item.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                         G_CALLBACK(on_activated), menu.get());
        dbusmenu_menuitem_child_append(menu->m_root.get(), item.get());  // takes its own ref
    }
    menu->m_server.reset(dbusmenu_server_new(menu->m_path.c_str()));
    dbusmenu_server_set_root(menu->m_server.get(), menu->m_root.get());
    return menu;
}

StatusNotifierMenu::~StatusNotifierMenu()
{
    // The items may outlive this object inside the library for a moment; they must not call
    // back into it.
    if (m_root) {
        for (GList* child = dbusmenu_menuitem_get_children(m_root.get()); child;
             child = child->next)
            g_signal_handlers_disconnect_by_data(child->data, this);
    }
    m_server.reset();
    m_root.reset();
}

void StatusNotifierMenu::on_activated(DbusmenuMenuitem* item, guint, gpointer data)
{
    auto& menu = *static_cast<StatusNotifierMenu*>(data);
    auto const* id = static_cast<char const*>(g_object_get_data(G_OBJECT(item), kItemIdKey));
    if (id && menu.m_on_item)
        menu.m_on_item(id);
}

} // namespace shell::gtk
