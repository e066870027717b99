/*
 * Builds GTK menu widgets from MenuOptions, recursing into submenus, and wires every item except
 * submenus to one shared handler. fill_menu_shell checks the ids across the whole tree first, so a
 * failure adds nothing; then fill and make_item call each other down the levels. Each connected
 * item owns a heap Activation holding a copy of its id and a reference to the handler. GTK frees
 * it through the destroy notify when the connection goes. The id is also stored on each widget
 * under a data key.
 */
#include "shell/gtk/menu_widgets_gtk.h"

#include "shell/glib/guarded.h"

#include <memory>

namespace shell::gtk {

namespace {

// The shared reference keeps the handler alive for as long as any item's connection does, well
// after fill_menu_shell returns.
struct Activation {
    std::string id;
    std::shared_ptr<MenuItemHandler> handler;
};

void on_activate(GtkMenuItem* item, gpointer data)
{
    (void)item;
    auto const& activation = *static_cast<Activation*>(data);
    glib::guarded("a menu item handler", [&] { (*activation.handler)(activation.id); });
}

// Only separators may go without an id; submenu items need one too. Recursion catches an empty id
// at any depth before any widget exists.
Result<void> check_ids(MenuOptions const& options)
{
    for (auto const& item : options.items) {
        if (item.kind != MenuItemKind::Separator && item.id.empty())
            return Failure{"a menu item needs an id"};
        if (item.kind == MenuItemKind::Submenu)
            if (auto inner = check_ids(MenuOptions{item.items}); !inner)
                return inner;
    }
    return {};
}

// Returns null, so the item shows only its text, when the icon is empty or holds fewer than
// width*height*4 bytes (32x32 needs 4096). The pixels are read as 8-bit RGBA rows of width*4 bytes
// and scaled to 16x16.
GtkWidget* icon_image(RgbaImage const& icon)
{
    if (icon.width == 0 || icon.height == 0
        || icon.pixels.size() < std::size_t(icon.width) * icon.height * 4)
        return nullptr;
    g_autoptr(GBytes) bytes = g_bytes_new(icon.pixels.data(), icon.pixels.size());
    g_autoptr(GdkPixbuf) full = gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width), int(icon.height), int(icon.width * 4));
    g_autoptr(GdkPixbuf) small = gdk_pixbuf_scale_simple(full, 16, 16, GDK_INTERP_BILINEAR);
    return gtk_image_new_from_pixbuf(small);
}

GtkWidget* make_item(MenuItemOptions const& options,
                     std::shared_ptr<MenuItemHandler> const& handler);

void fill(GtkMenuShell* shell, MenuOptions const& options,
          std::shared_ptr<MenuItemHandler> const& handler)
{
    for (auto const& item : options.items) {
        GtkWidget* widget = make_item(item, handler);
        gtk_menu_shell_append(shell, widget);
        // GTK 3 widgets start hidden, so show_all on each item also reveals the box, label and
        // image made inside it.
        gtk_widget_show_all(widget);
    }
}

GtkWidget* make_item(MenuItemOptions const& options,
                     std::shared_ptr<MenuItemHandler> const& handler)
{
    if (options.kind == MenuItemKind::Separator)
        return gtk_separator_menu_item_new();
    GtkWidget* item = nullptr;
    if (options.kind == MenuItemKind::Check) {
        item = gtk_check_menu_item_new_with_mnemonic(options.text.c_str());
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), options.checked);
    } else {
        item = gtk_menu_item_new();
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        if (options.kind == MenuItemKind::Icon && options.icon)
            if (GtkWidget* image = icon_image(*options.icon))
                gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
        GtkWidget* label = gtk_accel_label_new(options.text.c_str());
        gtk_label_set_use_underline(GTK_LABEL(label), TRUE);
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        // Tying the label to the item lets it display the accelerator set below. Only the text
        // changes; no accelerator group is installed, so the key does not trigger the item.
        gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
        if (options.accelerator) {
            guint key = 0;
            GdkModifierType mods{};
            gtk_accelerator_parse(options.accelerator->c_str(), &key, &mods);
            // An accelerator string that does not parse leaves key at 0, and the label shows none.
            if (key)
                gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
        }
        gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(item), box);
    }
    gtk_widget_set_sensitive(item, options.enabled);
    g_object_set_data_full(G_OBJECT(item), "kelvo-item-id", g_strdup(options.id.c_str()), g_free);
    // A submenu item gets no activate handler; its children get theirs through the recursive fill.
    if (options.kind == MenuItemKind::Submenu) {
        GtkWidget* submenu = gtk_menu_new();
        fill(GTK_MENU_SHELL(submenu), MenuOptions{options.items}, handler);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
    } else {
        g_signal_connect_data(item, "activate", G_CALLBACK(on_activate),
                              new Activation{options.id, handler},
                              +[](gpointer data, GClosure*) { delete static_cast<Activation*>(data); },
                              GConnectFlags(0));
    }
    return item;
}

} // namespace

Result<void> fill_menu_shell(GtkMenuShell* shell, MenuOptions const& options,
                             MenuItemHandler handler)
{
    if (auto ids = check_ids(options); !ids)
        return ids;
    fill(shell, options, std::make_shared<MenuItemHandler>(std::move(handler)));
    return {};
}

} // namespace shell::gtk
