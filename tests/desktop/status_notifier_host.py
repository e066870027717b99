"""The fake status notifier watcher (fake_status_notifier_watcher.py) as a test resource, and a
host's view of the items it holds: their properties and icon pixmaps, Activate, and the menu
through com.canonical.dbusmenu (GetLayout, Event), read as a panel would."""

from pathlib import Path

from gi.repository import Gio, GLib

import kelvo_harness as harness
from fake_service import FakeService

SCRIPT = Path(__file__).resolve().parent / "fake_status_notifier_watcher.py"
WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
CONTROL = "org.kelvo.test.TrayHostControl"
ITEM = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


class StatusNotifierHost(FakeService):
    def __init__(self, bus, *options):
        super().__init__(SCRIPT, bus, *options)

    def _call(self, name, path, interface, method, signature=None, values=None):
        parameters = GLib.Variant(signature, values) if signature else None
        return self.connection.call_sync(name, path, interface, method, parameters, None,
                                         Gio.DBusCallFlags.NONE, 5000, None).unpack()

    def _control(self, method, signature=None, values=None):
        return self._call(WATCHER, WATCHER_PATH, CONTROL, method, signature, values)

    def items(self):
        return self._control("Items")[0]

    def wait_for_item(self, timeout=15.0):
        return harness.wait_until(lambda: (self.items() or [None])[0], timeout=timeout,
                                  what="a status notifier item to register")

    def new_icons(self, item):
        return self._control("NewIcons", "(s)", (item,))[0]

    def set_host(self, present):
        self._control("SetHost", "(b)", (present,))

    def prop(self, item, name):
        return self._call(item, ITEM_PATH, "org.freedesktop.DBus.Properties", "Get", "(ss)",
                          (ITEM, name))[0]

    def pixmap(self, item):
        """The item's one icon pixmap: (width, height, ARGB bytes in network order)."""
        pixmaps = self.prop(item, "IconPixmap")
        assert len(pixmaps) == 1
        width, height, data = pixmaps[0]
        return width, height, bytes(data)

    def activate(self, item, x=10, y=10):
        self._call(item, ITEM_PATH, ITEM, "Activate", "(ii)", (x, y))

    def menu_items(self, item):
        """The menu's top-level items as {label: (id, properties)}."""
        path = self.prop(item, "Menu")
        _, (root_id, _, children) = self._call(item, path, MENU, "GetLayout", "(iias)",
                                               (0, -1, []))
        return {properties.get("label"): (child_id, properties)
                for child_id, properties, _ in children}

    def click_menu_item(self, item, label):
        path = self.prop(item, "Menu")
        child_id, _ = self.menu_items(item)[label]
        self._call(item, path, MENU, "AboutToShow", "(i)", (0,))
        self.connection.call_sync(
            item, path, MENU, "Event",
            GLib.Variant("(isvu)", (child_id, "clicked", GLib.Variant("i", 0), 0)),
            None, Gio.DBusCallFlags.NONE, 5000, None)
