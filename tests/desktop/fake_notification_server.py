#!/usr/bin/python3
"""A stand-in for the desktop's notification server, on the session bus of a test.

It owns org.freedesktop.Notifications, records every Notify call, and offers a control
interface (org.kelvo.test.NotificationControl on the same object) through which a test reads
the calls and makes the server report a click or a dismissal, as a user would.

    fake_notification_server.py [--body-markup] [--hang] [--late SECONDS]

--body-markup advertises the "body-markup" capability; --hang never answers Notify; --late
answers Notify only after that many seconds, as a stalled daemon does. A click reports the
notification's activation token ("kelvo-token-<id>") before the action, as servers do. The line
"ready" on standard output means the names are owned.
"""

import argparse
import json
import sys

from gi.repository import Gio, GLib

from fake_service import serve

INTERFACE_XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="ActivationToken"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="org.kelvo.test.NotificationControl">
    <method name="Calls"><arg type="s" direction="out"/></method>
    <method name="Click"><arg type="u" direction="in"/></method>
    <method name="Dismiss"><arg type="u" direction="in"/><arg type="u" direction="in"/></method>
  </interface>
</node>
"""

PATH = "/org/freedesktop/Notifications"
SERVER = "org.freedesktop.Notifications"


def plain(value):
    """A hint's GVariant as JSON-friendly Python."""
    return value.unpack() if isinstance(value, GLib.Variant) else value


class FakeServer:
    def __init__(self, connection, body_markup, hang, late):
        self.connection = connection
        self.body_markup = body_markup
        self.hang = hang
        self.late = late
        self.calls = []
        self.held = []  # invocations never answered (--hang)
        self.next_id = 1

    def emit(self, signal, signature, values):
        self.connection.emit_signal(None, PATH, SERVER, signal, GLib.Variant(signature, values))

    def handle(self, connection, sender, path, interface, method, params, invocation):
        args = params.unpack()
        if method == "GetCapabilities":
            caps = ["body", "actions"] + (["body-markup"] if self.body_markup else [])
            invocation.return_value(GLib.Variant("(as)", (caps,)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("fake", "kelvo", "1", "1.2")))
        elif method == "Notify":
            app_name, replaces, icon, summary, body, actions, hints, timeout = args
            if self.hang:
                self.held.append(invocation)
                self.calls.append({"id": 0, "appName": app_name, "summary": summary,
                                   "body": body, "actions": list(actions),
                                   "hints": {k: plain(v) for k, v in hints.items()},
                                   "timeout": timeout, "sender": sender})
                return
            notification_id = self.next_id
            self.next_id += 1
            call = {"id": notification_id, "appName": app_name, "summary": summary,
                    "body": body, "actions": list(actions),
                    "hints": {k: plain(v) for k, v in hints.items()},
                    "timeout": timeout, "sender": sender, "answered": False}
            self.calls.append(call)

            def answer():
                invocation.return_value(GLib.Variant("(u)", (notification_id,)))
                call["answered"] = True
                return GLib.SOURCE_REMOVE

            if self.late:
                GLib.timeout_add(int(self.late * 1000), answer)
            else:
                answer()
        elif method == "CloseNotification":
            invocation.return_value(None)
            self.emit("NotificationClosed", "(uu)", (args[0], 3))
        elif method == "Calls":
            invocation.return_value(GLib.Variant("(s)", (json.dumps(self.calls),)))
        elif method == "Click":
            # As a server does: the token for the window to come forward with, the default
            # action, then the notification closes.
            self.emit("ActivationToken", "(us)", (args[0], f"kelvo-token-{args[0]}"))
            self.emit("ActionInvoked", "(us)", (args[0], "default"))
            self.emit("NotificationClosed", "(uu)", (args[0], 2))
            invocation.return_value(None)
        elif method == "Dismiss":
            self.emit("NotificationClosed", "(uu)", (args[0], args[1]))
            invocation.return_value(None)
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--body-markup", action="store_true")
    parser.add_argument("--hang", action="store_true")
    parser.add_argument("--late", type=float, default=0)
    options = parser.parse_args()

    def register(connection):
        server = FakeServer(connection, options.body_markup, options.hang, options.late)
        for interface in Gio.DBusNodeInfo.new_for_xml(INTERFACE_XML).interfaces:
            connection.register_object(PATH, interface, server.handle, None, None)

    return serve(SERVER, register)


if __name__ == "__main__":
    sys.exit(main())
