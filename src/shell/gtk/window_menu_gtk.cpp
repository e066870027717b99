#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"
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

// A menu of our own making, destroyed as it goes: a pop-up sits in a toplevel of its own from
// the start, which lets go of it only then.
class OwnedMenu {
public:
    explicit OwnedMenu(glib::GObjectPtr<GtkWidget> menu) noexcept : m_menu(std::move(menu)) {}
    OwnedMenu(OwnedMenu&&) noexcept = default;
    OwnedMenu& operator=(OwnedMenu&&) = delete;
    ~OwnedMenu()
    {
        if (m_menu)
            gtk_widget_destroy(m_menu.get());
    }

    GtkWidget* get() const noexcept { return m_menu.get(); }

    // Drops our reference and leaves the menu whole, for whoever keeps it now.
    void let_go() noexcept { m_menu.reset(); }

private:
    glib::GObjectPtr<GtkWidget> m_menu;
};

// A new menu (or menu bar) filled with the items; none at all when they are refused.
Result<OwnedMenu> build_menu(GtkWidget* made, MenuOptions const& options,
                             std::function<void(std::string const&)> on_item)
{
    OwnedMenu menu(glib::sink_object(made));
    auto filled = gtk::fill_menu_shell(GTK_MENU_SHELL(menu.get()), options, std::move(on_item));
    if (!filled)
        return filled.failure();
    return menu;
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
    {
        auto const moving = glib::ref_object(view);
        gtk_container_remove(GTK_CONTAINER(window), GTK_WIDGET(view));
        gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
    }
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show(box);
    g_object_set_data(G_OBJECT(window), kMenuBarKey, bar);
    return bar;
}

// Replaces the bar's items with those of a menu bar built aside, which goes once emptied.
void move_items(OwnedMenu from, GtkWidget* bar)
{
    g_autoptr(GList) old_items = gtk_container_get_children(GTK_CONTAINER(bar));
    for (GList* each = old_items; each; each = each->next)
        gtk_widget_destroy(GTK_WIDGET(each->data));
    g_autoptr(GList) items = gtk_container_get_children(GTK_CONTAINER(from.get()));
    for (GList* each = items; each; each = each->next) {
        auto const item = glib::ref_object(GTK_WIDGET(each->data));
        gtk_container_remove(GTK_CONTAINER(from.get()), item.get());
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), item.get());
    }
}

void on_popup_closed(GtkMenuShell* menu, gpointer)
{
    glib::guarded("a pop-up menu closing", [&] {
        // An item's "activate" comes after the menu's "deactivate": the menu must live until
        // then, and goes with the idle that runs after it.
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; },
            new OwnedMenu(glib::ref_object(GTK_WIDGET(menu))),
            [](gpointer closed) { delete static_cast<OwnedMenu*>(closed); });
    });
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
    auto fresh = build_menu(gtk_menu_bar_new(), *menu, std::move(on_item));
    if (!fresh)
        return fresh.failure();
    if (!bar)
        bar = add_menu_bar(window, m_state->web_view);
    move_items(std::move(fresh).value(), bar);
    gtk_widget_show_all(bar);
    return {};
}

Result<void> Window::pop_up_menu(MenuOptions const& menu, std::optional<ScreenPoint> at,
                                 std::function<void(std::string const&)> on_item) const
{
    GtkWindow* window = m_state->window;
    if (!window)
        return gone(*this);
    auto popup = build_menu(gtk_menu_new(), menu, std::move(on_item));
    if (!popup)
        return popup.failure();
    gtk_menu_attach_to_widget(GTK_MENU(popup->get()), GTK_WIDGET(window), nullptr);
    g_signal_connect(popup->get(), "deactivate", G_CALLBACK(on_popup_closed), nullptr);
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    GdkSeat* seat = gdk ? gdk_display_get_default_seat(gdk_window_get_display(gdk)) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return Failure{"window " + label() + " is not shown"};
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
    g_autoptr(GdkEvent) trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = glib::ref_object(gdk).release();  // the event's, freed with it
    trigger->button.time = GDK_CURRENT_TIME;
    trigger->button.button = 3;
    gdk_event_set_device(trigger, pointer);
    gtk_menu_popup_at_rect(GTK_MENU(popup->get()), gdk, &point, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger);
    // The attachment keeps the menu now; the idle after it closes destroys it.
    popup->let_go();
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
