#include "shell/gtk/menu_widgets_gtk.h"
#include "shell/gtk/window_gtk.h"

// A window's menu bar and its pop-up menus. The menu bar needs a box above the web view; the
// box is put in the first time a menu bar is set and stays.
namespace shell {

namespace {

constexpr char kMenuBarKey[] = "kelvo-menu-bar";

Failure gone(Window const& window)
{
    return Failure{"window " + window.label() + " no longer exists"};
}

GtkWidget* menu_bar_of(GtkWindow* window)
{
    return static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), kMenuBarKey));
}

// Moves the web view into a vertical box under a new, empty menu bar.
GtkWidget* add_menu_bar(GtkWindow* window, WebKitWebView* view)
{
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* bar = gtk_menu_bar_new();
    g_object_ref(view);
    gtk_container_remove(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
    g_object_unref(view);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show(box);
    g_object_set_data(G_OBJECT(window), kMenuBarKey, bar);
    return bar;
}

gboolean destroy_later(gpointer menu)
{
    gtk_widget_destroy(GTK_WIDGET(menu));
    g_object_unref(menu);
    return G_SOURCE_REMOVE;
}

void on_popup_closed(GtkMenuShell* menu, gpointer)
{
    // An item's "activate" comes after the menu's "deactivate": the menu must live until then.
    g_idle_add(destroy_later, g_object_ref(menu));
}

} // namespace

Result<void> Window::set_menu_bar(std::optional<MenuOptions> menu,
                                  std::function<void(std::string const&)> on_item) const
{
    GtkWindow* window = m_state->window;
    if (!window || !m_state->web_view)
        return gone(*this);
    GtkWidget* bar = menu_bar_of(window);
    if (!menu) {
        if (bar)
            gtk_widget_hide(bar);
        return {};
    }
    // Built aside first, so that a refused menu leaves the old one.
    GtkWidget* fresh = gtk_menu_bar_new();
    g_object_ref_sink(fresh);
    auto filled = gtk::fill_menu_shell(GTK_MENU_SHELL(fresh), *menu, std::move(on_item));
    if (!filled) {
        gtk_widget_destroy(fresh);
        g_object_unref(fresh);
        return filled;
    }
    if (!bar)
        bar = add_menu_bar(window, m_state->web_view);
    gtk_container_foreach(GTK_CONTAINER(bar), [](GtkWidget* item, gpointer) { gtk_widget_destroy(item); },
                          nullptr);
    GList* items = gtk_container_get_children(GTK_CONTAINER(fresh));
    for (GList* each = items; each; each = each->next) {
        auto* item = GTK_WIDGET(each->data);
        g_object_ref(item);
        gtk_container_remove(GTK_CONTAINER(fresh), item);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
        g_object_unref(item);
    }
    g_list_free(items);
    gtk_widget_destroy(fresh);
    g_object_unref(fresh);
    gtk_widget_show_all(bar);
    return {};
}

Result<void> Window::pop_up_menu(MenuOptions const& menu, std::optional<ScreenPoint> at,
                                 std::function<void(std::string const&)> on_item) const
{
    GtkWindow* window = m_state->window;
    if (!window)
        return gone(*this);
    GtkWidget* popup = gtk_menu_new();
    g_object_ref_sink(popup);
    auto filled = gtk::fill_menu_shell(GTK_MENU_SHELL(popup), menu, std::move(on_item));
    if (!filled) {
        gtk_widget_destroy(popup);
        g_object_unref(popup);
        return filled;
    }
    gtk_menu_attach_to_widget(GTK_MENU(popup), GTK_WIDGET(window), nullptr);
    g_signal_connect(popup, "deactivate", G_CALLBACK(on_popup_closed), nullptr);
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    GdkSeat* seat = gdk ? gdk_display_get_default_seat(gdk_window_get_display(gdk)) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) {
        gtk_widget_destroy(popup);
        g_object_unref(popup);
        return Failure{"window " + label() + " is not shown"};
    }
    int const scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
    GdkRectangle point{0, 0, 1, 1};
    if (at) {
        point.x = at->x / scale;
        point.y = at->y / scale;
    } else {
        gdk_window_get_device_position(gdk, pointer, &point.x, &point.y, nullptr);
    }
    // A command from the page comes with no input event; the menu's grab needs one to say
    // which device and window it is for.
    GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(gdk));
    trigger->button.time = GDK_CURRENT_TIME;
    trigger->button.button = 3;
    gdk_event_set_device(trigger, pointer);
    gtk_menu_popup_at_rect(GTK_MENU(popup), gdk, &point, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
    // The attachment keeps the menu now; our reference goes with the idle after it closes.
    g_object_unref(popup);
    return {};
}

Result<void> WebView::run_editing(Editing command) const
{
    if (!m_state->web_view)
        return Failure{"window " + m_state->label + " no longer exists"};
    char const* name = WEBKIT_EDITING_COMMAND_COPY;
    switch (command) {
    case Editing::Undo: name = WEBKIT_EDITING_COMMAND_UNDO; break;
    case Editing::Redo: name = WEBKIT_EDITING_COMMAND_REDO; break;
    case Editing::Cut: name = WEBKIT_EDITING_COMMAND_CUT; break;
    case Editing::Copy: name = WEBKIT_EDITING_COMMAND_COPY; break;
    case Editing::Paste: name = WEBKIT_EDITING_COMMAND_PASTE; break;
    case Editing::SelectAll: name = WEBKIT_EDITING_COMMAND_SELECT_ALL; break;
    }
    webkit_web_view_execute_editing_command(m_state->web_view, name);
    return {};
}

} // namespace shell
