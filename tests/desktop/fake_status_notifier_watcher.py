#!/usr/bin/python3
"""A stand-in for a desktop panel's status notifier watcher and host, on the session bus of a
test.

It owns org.kde.StatusNotifierWatcher, keeps the items that register until their names go
away, counts each item's NewIcon signals, and offers a control interface
(org.kelvo.test.TrayHostControl on the same object) through which a test reads the items and
makes the host come and go, as a panel restarting would.

    fake_status_notifier_watcher.py [--no-host] [--refuse]

--no-host starts without a registered host; --refuse answers every item's registration with
an error. The line "ready" on standard output means the name is owned.
"""

import argparse
import sys

from gi.repository import Gio, GLib

from fake_service import serve

WATCHER = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"

INTERFACE_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
  <interface name="org.kelvo.test.TrayHostControl">
    <method name="Items"><arg type="as" direction="out"/></method>
    <method name="NewIcons"><arg type="s" direction="in"/><arg type="u" direction="out"/></method>
    <method name="SetHost"><arg type="b" direction="in"/></method>
  </interface>
</node>
"""


class FakeWatcher:
    def __init__(self, connection, host, refuse):
        self.connection = connection
        self.host = host
        self.refuse = refuse
        self.items = {}      # service name -> (owner's unique name, name watch id)
        self.new_icons = {}  # owner's unique name -> count
        connection.signal_subscribe(None, ITEM_INTERFACE, "NewIcon", None, None,
                                    Gio.DBusSignalFlags.NONE, self.on_new_icon)

    def emit(self, signal, signature=None, values=None):
        parameters = GLib.Variant(signature, values) if signature else None
        self.connection.emit_signal(None, PATH, WATCHER, signal, parameters)

    def on_new_icon(self, connection, sender, path, interface, signal, parameters):
        self.new_icons[sender] = self.new_icons.get(sender, 0) + 1

    def register(self, sender, service):
        if service.startswith("/"):
            service = sender + service
        if service in self.items:
            return
        watch = Gio.bus_watch_name_on_connection(
            self.connection, service.split("/")[0], Gio.BusNameWatcherFlags.NONE, None,
            lambda connection, name: self.unregister(service))
        self.items[service] = (sender, watch)
        self.emit("StatusNotifierItemRegistered", "(s)", (service,))

    def unregister(self, service):
        if service not in self.items:
            return
        _, watch = self.items.pop(service)
        Gio.bus_unwatch_name(watch)
        self.emit("StatusNotifierItemUnregistered", "(s)", (service,))

    def handle(self, connection, sender, path, interface, method, params, invocation):
        args = params.unpack()
        if method == "RegisterStatusNotifierItem":
            if self.refuse:
                invocation.return_dbus_error("org.kelvo.test.Refused", "this watcher takes no items")
                return
            invocation.return_value(None)
            self.register(sender, args[0])
        elif method == "RegisterStatusNotifierHost":
            invocation.return_value(None)
            self.set_host(True)
        elif method == "Items":
            invocation.return_value(GLib.Variant("(as)", (list(self.items),)))
        elif method == "NewIcons":
            owner = self.items.get(args[0], (None, None))[0]
            invocation.return_value(GLib.Variant("(u)", (self.new_icons.get(owner, 0),)))
        elif method == "SetHost":
            invocation.return_value(None)
            self.set_host(args[0])
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def set_host(self, present):
        if present == self.host:
            return
        self.host = present
        self.emit("StatusNotifierHostRegistered" if present else "StatusNotifierHostUnregistered")

    def get_property(self, connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", list(self.items))
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", self.host)
        if name == "ProtocolVersion":
            return GLib.Variant("i", 0)
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--no-host", action="store_true")
    parser.add_argument("--refuse", action="store_true")
    options = parser.parse_args()

    def register(connection):
        watcher = FakeWatcher(connection, not options.no_host, options.refuse)
        interfaces = Gio.DBusNodeInfo.new_for_xml(INTERFACE_XML).interfaces
        connection.register_object(PATH, interfaces[0], watcher.handle, watcher.get_property, None)
        connection.register_object(PATH, interfaces[1], watcher.handle, None, None)

    return serve(WATCHER, register)


if __name__ == "__main__":
    sys.exit(main())
