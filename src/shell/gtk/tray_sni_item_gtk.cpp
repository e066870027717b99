/*
 * Exposes one tray icon on the session bus as a status notifier item: an object at a fixed path
 * whose properties are answered on demand from the current pixmap, presentation and menu, plus a
 * well-known bus name unique to the process and tray. make_status_notifier_tray builds the object
 * and calls start, which prepares the pixmap and optional dbusmenu, exports the object and then
 * asks for the name. Once the name is acquired the item asks the watcher to register it; only a
 * successful reply sets the flag that shown() reports. A lost name or a refused registration
 * clears that flag and calls on_refused, while set_image and present emit the "New…" signals that
 * make hosts read the properties again.
 */
#include "shell/core/tray_pixmap.h"
#include "shell/glib/bus_exported_object.h"
#include "shell/glib/bus_name_ownership.h"
#include "shell/glib/gobject_ptr.h"
#include "shell/glib/guarded.h"
#include "shell/glib/variant_ptr.h"
#include "shell/gtk/tray_backend_gtk.h"
#include "shell/gtk/tray_sni_menu_gtk.h"
#include "shell/gtk/tray_sni_names.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace shell::gtk {

namespace {

// Every item is exported at this one path; the bus name built in start is what tells trays apart.
constexpr char kItemPath[] = "/StatusNotifierItem";

// Each property listed here is answered by property(); of the methods, only Activate leads to an
// event.
constexpr char kItemXml[] = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// Returns the item's only interface from the parsed XML; if parsing fails, node stays null and
// every call returns null, so start fails.
GDBusInterfaceInfo* item_interface()
{
    // Parsed once and kept for the life of the process: every item shares it.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
    return node ? node->interfaces[0] : nullptr;
}

// A new floating empty array, for the pixmap properties that have no image; the caller hands it on
// to GDBus or embeds it with "@".
GVariant* empty_pixmaps()
{
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

// A TrayBackend spoken to by a status notifier host over D-Bus rather than drawn by this program;
// the host draws the icon and opens the menu itself.
class StatusNotifierTray final : public TrayBackend {
public:
    // The connection gets its own reference, so the caller may drop theirs; the cancellable is
    // shared by the asynchronous watcher call.
    StatusNotifierTray(GDBusConnection* bus, StatusNotifierOptions options, TrayBackendEvents events)
        : m_bus(G_DBUS_CONNECTION(g_object_ref(bus))), m_id(std::move(options.id)),
          m_events(std::move(events)), m_cancel(g_cancellable_new())
    {
    }

    ~StatusNotifierTray() override
    {
        // Cancelling first makes a pending registration reply end with CANCELLED, so on_registered
        // returns before it can touch this object.
        g_cancellable_cancel(m_cancel.get());
        // The name goes first, so the host drops the icon before its object disappears.
        m_name_owner.reset();
        m_object.reset();
        m_menu.reset();
    }

    // Must run once, right after construction; the item becomes visible only later, through the
    // name and watcher callbacks.
    Result<void> start(RgbaImage const& image, std::optional<MenuOptions> const& menu)
    {
        // Counts trays across the whole process, so each one gets a distinct name and menu path:
        // with pid 1234, the first tray's name ends in "1234-1" and its menu is served at
        // "/StatusNotifierMenu/1".
        static std::atomic<unsigned> serial{0};
        auto const n = ++serial;
        m_name = std::string(kItemNamePrefix) + std::to_string(getpid()) + "-" + std::to_string(n);
        // The pixmap is made before the object is exported, so an IconPixmap read never meets an
        // empty m_pixmap.
        if (auto set = set_pixmap(image); !set)
            return set;
        if (menu) {
            auto built = StatusNotifierMenu::create(
                "/StatusNotifierMenu/" + std::to_string(n), *menu,
                [this](std::string const& item_id) {
                    if (m_events.on_menu)
                        m_events.on_menu(item_id);
                });
            if (!built)
                return built.failure();
            m_menu = std::move(built.value());
        }
        auto* interface = item_interface();
        if (!interface)
            return Failure{"the status notifier item's interface does not parse"};
        // GDBus keeps the vtable's address for as long as the object stays registered, hence
        // static; with no setter, every property is read-only.
        static GDBusInterfaceVTable const vtable{on_method, on_get_property, nullptr, {}};
        g_autoptr(GError) error = nullptr;
        // This object is the user data, with no free function; the export is ended through
        // m_object in the destructor, before this object is gone.
        guint object = g_dbus_connection_register_object(m_bus.get(), kItemPath, interface,
                                                         &vtable, this, nullptr, &error);
        if (!object)
            return Failure{std::string("cannot export the status notifier item: ") +
                           (error ? error->message : "unknown error")};
        m_object = glib::own_connection_id<glib::BusExportedObject>(m_bus.get(), object);
        // The name arrives asynchronously, after start returns. With DO_NOT_QUEUE, a name already
        // held by another owner leads straight to on_name_lost instead of a wait in the queue.
        m_name_owner = glib::BusNameOwnership(g_bus_own_name_on_connection(
            m_bus.get(), m_name.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, on_name_acquired,
            on_name_lost, this, nullptr));
        return {};
    }

    Result<void> set_image(RgbaImage const& image) override
    {
        // On failure the previous pixmap stays and no signal goes out.
        if (auto set = set_pixmap(image); !set)
            return set;
        // Hosts read the pixmap again when told, so the new image shows at once.
        g_dbus_connection_emit_signal(m_bus.get(), nullptr, kItemPath, kItemInterface, "NewIcon",
                                      nullptr, nullptr);
        return {};
    }

    bool shown() const override { return m_registered; }

    void present(TrayPresentation const& presentation) override
    {
        // Unlike the XEmbed tray, nothing is compared: every call emits all three signals, and the
        // status signal carries the new status.
        m_presentation = presentation;
        // Hosts read the properties again when told.
        for (auto const* signal : {"NewToolTip", "NewTitle"})
            g_dbus_connection_emit_signal(m_bus.get(), nullptr, kItemPath, kItemInterface, signal,
                                          nullptr, nullptr);
        g_dbus_connection_emit_signal(m_bus.get(), nullptr, kItemPath, kItemInterface, "NewStatus",
                                      g_variant_new("(s)", status()), nullptr);
    }

private:
    // On failure m_pixmap keeps its previous value. The byte array is floating and consumed by
    // "@ay", the tuple is consumed by the array, and the array is sunk, so m_pixmap holds the only
    // reference.
    Result<void> set_pixmap(RgbaImage const& image)
    {
        auto argb = argb32_network_order(image.view());
        if (!argb)
            return argb.failure();
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb->data(),
                                                    argb->size(), 1);
        GVariant* pixmap = g_variant_new("(ii@ay)", gint32(image.width), gint32(image.height),
                                         bytes);
        m_pixmap.reset(g_variant_ref_sink(g_variant_new_array(nullptr, &pixmap, 1)));
        return {};
    }

    // A hidden icon is passive: hosts leave it out of the tray.
    char const* status() const { return m_presentation.visible ? "Active" : "Passive"; }

    // Returns a new floating value, or a new reference to the shared pixmap; GDBus takes ownership
    // of whatever is returned.
    GVariant* property(char const* name) const
    {
        std::string_view const p(name);
        if (p == "Category")
            return g_variant_new_string("Communications");
        if (p == "Id")
            return g_variant_new_string(m_id.c_str());
        if (p == "Status")
            return g_variant_new_string(status());
        if (p == "Title")
            return g_variant_new_string(m_presentation.title.value_or("").c_str());
        if (p == "WindowId")
            return g_variant_new_int32(0);
        if (p == "IconPixmap")
            return g_variant_ref(m_pixmap.get());
        if (p == "OverlayIconPixmap" || p == "AttentionIconPixmap")
            return empty_pixmaps();
        // The tooltip's icon name and description are empty and it has no pixmaps; only its title
        // carries text.
        if (p == "ToolTip")
            return g_variant_new("(s@a(iiay)ss)", "", empty_pixmaps(),
                                 m_presentation.tooltip.value_or("").c_str(), "");
        if (p == "ItemIsMenu")
            return g_variant_new_boolean(FALSE);
        // "/NO_DBUSMENU" is the path given when the tray was made without a menu.
        if (p == "Menu")
            return g_variant_new_object_path(m_menu ? m_menu->path().c_str() : "/NO_DBUSMENU");
        // The names of themed icons: none.
        return g_variant_new_string("");
    }

    static GVariant* on_get_property(GDBusConnection*, char const*, char const*, char const*,
                                     char const* name, GError**, gpointer data)
    {
        // Runs property() under glib::guarded, with null as the fallback value.
        return glib::guarded("a tray icon property", static_cast<GVariant*>(nullptr), [&] {
            return static_cast<StatusNotifierTray*>(data)->property(name);
        });
    }

    static void on_method(GDBusConnection*, char const*, char const*, char const*,
                          char const* method, GVariant* parameters,
                          GDBusMethodInvocation* invocation, gpointer data)
    {
        auto& self = *static_cast<StatusNotifierTray*>(data);
        // The reply goes out before the method runs, so the host is not held up by on_event; every
        // method, including ContextMenu and Scroll, receives an empty success reply.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        glib::guarded("a tray icon method", [&] { self.run_method(method, parameters); });
    }

    void run_method(std::string_view m, GVariant* parameters)
    {
        // The host's primary action on the icon: it plays the part of the XEmbed tray's
        // double click. The menu the host opens itself from the Menu property; the other
        // actions mean nothing to this program.
        if (m != "Activate" || !m_events.on_event)
            return;
        gint32 x = 0, y = 0;
        // The "(ii)" format matches the Activate arguments declared in the XML.
        g_variant_get(parameters, "(ii)", &x, &y);
        TrayEvent event;
        event.kind = TrayEvent::Kind::DoubleClick;
        event.button = MouseButton::Left;
        event.x = x;
        event.y = y;
        m_events.on_event(event);
    }

    static void on_name_acquired(GDBusConnection* bus, char const* name, gpointer data)
    {
        auto& self = *static_cast<StatusNotifierTray*>(data);
        glib::guarded("registering the tray icon", [&] {
            // NO_AUTO_START makes a missing watcher fail at once instead of being started, and the
            // timeout caps how long a silent watcher can delay the answer; the cancellable ties
            // the call to this object's lifetime.
            g_dbus_connection_call(bus, kWatcherName, kWatcherPath, kWatcherInterface,
                               "RegisterStatusNotifierItem", g_variant_new("(s)", name), nullptr,
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, kWatcherTimeoutMs,
                               self.m_cancel.get(), on_registered, &self);
        });
    }

    static void on_registered(GObject* source, GAsyncResult* result, gpointer data)
    {
        g_autoptr(GError) error = nullptr;
        g_autoptr(GVariant) reply =
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        // This check must come before `data` is used; with no error at all, g_error_matches is
        // false and the code goes on.
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
            return;  // the item is gone: `data` with it
        auto& self = *static_cast<StatusNotifierTray*>(data);
        glib::guarded("the tray icon's registration", [&] {
            if (!reply) {
                // A null reply always comes with an error set, so reading its message here is
                // sound.
                g_message("the status notifier watcher refused the tray icon: %s", error->message);
                self.refused();
                return;
            }
            self.m_registered = true;
        });
    }

    // Also called when the name is taken away later, which leaves the item refused even after it
    // was registered.
    static void on_name_lost(GDBusConnection*, char const* name, gpointer data)
    {
        auto& self = *static_cast<StatusNotifierTray*>(data);
        g_message("the tray icon cannot own the bus name %s", name);
        glib::guarded("the tray icon's lost name", [&] { self.refused(); });
    }

    // Clears shown() before telling the owner, so on_refused sees the tray as not shown.
    void refused()
    {
        m_registered = false;
        if (m_events.on_refused)
            m_events.on_refused();
    }

    glib::GObjectPtr<GDBusConnection> m_bus;
    std::string m_id;
    std::string m_name;
    TrayBackendEvents m_events;
    glib::GObjectPtr<GCancellable> m_cancel;
    // The one-element IconPixmap array, set before the object is exported and replaced by
    // set_image.
    glib::VariantPtr m_pixmap;
    std::unique_ptr<StatusNotifierMenu> m_menu;
    glib::BusExportedObject m_object;
    glib::BusNameOwnership m_name_owner;
    bool m_registered = false;
    TrayPresentation m_presentation;
};

} // namespace

Result<std::unique_ptr<TrayBackend>> make_status_notifier_tray(GDBusConnection* bus,
                                                               StatusNotifierOptions options,
                                                               TrayBackendEvents events)
{
    // The image and menu are moved out before options is handed to the constructor, which keeps
    // only the id.
    auto image = std::move(options.image);
    auto menu = std::move(options.menu);
    auto tray = std::make_unique<StatusNotifierTray>(bus, std::move(options), std::move(events));
    // On failure the tray is destroyed here, and its destructor cancels and releases whatever
    // start had already set up.
    if (auto started = tray->start(image, menu); !started)
        return started.failure();
    return std::unique_ptr<TrayBackend>(std::move(tray));
}

} // namespace shell::gtk
