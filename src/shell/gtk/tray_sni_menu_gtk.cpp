/*
 * Builds a dbusmenu tree from the menu options and serves it on the bus at a given path for a
 * status notifier host. create fills a fresh root item through add_items, which recurses into
 * submenus, and attaches that root to a server only once the tree is complete. Each item that can
 * be chosen carries its id as object data and is connected to on_activated, which reads that id
 * back and passes it to the caller's callback. The destructor disconnects those handlers before it
 * lets go of the server and the tree.
 */
#include "shell/gtk/tray_sni_menu_gtk.h"

#include "shell/core/tray_pixmap.h"
#include "shell/glib/guarded.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>

namespace shell::gtk {

namespace {

// The object-data key under which each chosen item keeps a copy of its id.
constexpr char kItemIdKey[] = "kelvo-item-id";

// The icon as the PNG bytes that a host reads from "icon-data"; none when it cannot be made.
void set_icon(DbusmenuMenuitem* item, RgbaImage const& icon)
{
    // The pixbuf reads width × height × 4 bytes with a stride of width × 4, so a 16×16 icon needs
    // at least 1024 bytes; with fewer, the item just gets no icon.
    if (icon.width == 0 || icon.height == 0
        || icon.pixels.size() < std::size_t(icon.width) * icon.height * 4)
        return;
    g_autoptr(GBytes) bytes = g_bytes_new(icon.pixels.data(), icon.pixels.size());
    g_autoptr(GdkPixbuf) pixbuf = gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width), int(icon.height), int(icon.width * 4));
    g_autofree gchar* png = nullptr;
    gsize size = 0;
    // When encoding fails, the item silently goes without an icon.
    if (!gdk_pixbuf_save_to_buffer(pixbuf, &png, &size, "png", nullptr, nullptr))
        return;
    dbusmenu_menuitem_property_set_byte_array(item, DBUSMENU_MENUITEM_PROP_ICON_DATA,
                                              reinterpret_cast<guchar const*>(png), size);
}

} // namespace

// Stops at the first item with an empty id (separators excepted); items appended before that stay
// in the tree. Submenu headers get no id and no handler, so choosing one reports nothing.
Result<void> StatusNotifierMenu::add_items(DbusmenuMenuitem* parent,
                                           std::vector<MenuItemOptions> const& items)
{
    for (auto const& entry : items) {
        if (entry.id.empty() && entry.kind != MenuItemKind::Separator)
            return Failure{"a tray menu item needs an id"};
        // Holds the creation reference; since the parent takes its own, the item survives when
        // this pointer is released at the end of the loop.
        glib::GObjectPtr<DbusmenuMenuitem> item(dbusmenu_menuitem_new());
        if (entry.kind == MenuItemKind::Separator) {
            dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_TYPE,
                                           DBUSMENU_CLIENT_TYPES_SEPARATOR);
        } else {
            dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_LABEL,
                                           dbusmenu_label(entry.text).c_str());
            dbusmenu_menuitem_property_set_bool(item.get(), DBUSMENU_MENUITEM_PROP_ENABLED,
                                                entry.enabled);
        }
        if (entry.kind == MenuItemKind::Check) {
            dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE,
                                           DBUSMENU_MENUITEM_TOGGLE_CHECK);
            dbusmenu_menuitem_property_set_int(item.get(), DBUSMENU_MENUITEM_PROP_TOGGLE_STATE,
                                               entry.checked ? DBUSMENU_MENUITEM_TOGGLE_STATE_CHECKED
                                                             : DBUSMENU_MENUITEM_TOGGLE_STATE_UNCHECKED);
        }
        if (entry.kind == MenuItemKind::Icon && entry.icon)
            set_icon(item.get(), *entry.icon);
        if (entry.kind == MenuItemKind::Submenu) {
            dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_CHILD_DISPLAY,
                                           DBUSMENU_MENUITEM_CHILD_DISPLAY_SUBMENU);
            if (auto inner = add_items(item.get(), entry.items); !inner)
                return inner;
        } else if (entry.kind != MenuItemKind::Separator) {
            g_object_set_data_full(G_OBJECT(item.get()), kItemIdKey, g_strdup(entry.id.c_str()),
                                   g_free);
            g_signal_connect(item.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                             G_CALLBACK(on_activated), this);
            // The extra reference keeps the item alive until the destructor can disconnect its
            // handler.
            m_connected.push_back(glib::ref_object(item.get()));
        }
        dbusmenu_menuitem_child_append(parent, item.get());  // takes its own ref
    }
    return {};
}

Result<std::unique_ptr<StatusNotifierMenu>> StatusNotifierMenu::create(std::string path,
                                                                       MenuOptions const& options,
                                                                       OnItem on_item)
{
    // The constructor is private, so every menu comes from here, fully built.
    std::unique_ptr<StatusNotifierMenu> menu(new StatusNotifierMenu());
    menu->m_path = std::move(path);
    menu->m_on_item = std::move(on_item);
    menu->m_root.reset(dbusmenu_menuitem_new());
    if (auto added = menu->add_items(menu->m_root.get(), options.items); !added)
        return added.failure();
    // The server is made only after the tree is complete, so a host never sees it half built.
    menu->m_server.reset(dbusmenu_server_new(menu->m_path.c_str()));
    dbusmenu_server_set_root(menu->m_server.get(), menu->m_root.get());
    return menu;
}

StatusNotifierMenu::~StatusNotifierMenu()
{
    // The items may outlive this object inside the library for a moment; they must not call
    // back into it.
    for (auto const& item : m_connected)
        g_signal_handlers_disconnect_by_data(item.get(), this);
    m_connected.clear();
    m_server.reset();
    m_root.reset();
}

// An item without a stored id, or a menu without a callback, reports nothing.
void StatusNotifierMenu::on_activated(DbusmenuMenuitem* item, guint, gpointer data)
{
    glib::guarded("the tray menu handler", [&] {
        auto& menu = *static_cast<StatusNotifierMenu*>(data);
        auto const* id = static_cast<char const*>(g_object_get_data(G_OBJECT(item), kItemIdKey));
        if (id && menu.m_on_item)
            menu.m_on_item(id);
    });
}

} // namespace shell::gtk
