"""The start-up shared by the fake D-Bus services of the tests: serve() runs in the fake's own
process (fake_notification_server.py, fake_status_notifier_watcher.py), FakeService starts one
on a test's private bus and talks to it from the test."""

import os
import selectors
import subprocess
import sys

from gi.repository import Gio, GLib

import kelvo_harness as harness


def connect(bus):
    """A connection of the test's own to its private session bus."""
    return Gio.DBusConnection.new_for_address_sync(
        bus.address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


def serve(name, register):
    """Puts the fake's objects on the session bus (register(connection)), owns the name, says
    "ready" on standard output once it is owned, and runs until the name is lost."""
    loop = GLib.MainLoop()
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    register(connection)

    def acquired(*_):
        print("ready", flush=True)

    def lost(*_):
        print("could not own " + name, file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name_on_connection(connection, name, Gio.BusNameOwnerFlags.NONE, acquired, lost)
    loop.run()
    return 1


class FakeService:
    """A fake's script run with options on the test's bus, ready once it has said so."""

    def __init__(self, script, bus, *options, timeout=20.0):
        self.process = subprocess.Popen(
            [sys.executable, str(script), *options],
            env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        # A loaded machine may take its time to start Python; a fake that never gets ready
        # fails the test instead of holding it.
        with selectors.DefaultSelector() as waiting:
            waiting.register(self.process.stdout, selectors.EVENT_READ)
            ready = waiting.select(timeout) and self.process.stdout.readline().strip() == "ready"
        if not ready:
            harness.stop_process(self.process)
            raise RuntimeError(f"{script.name} did not start")
        self.connection = connect(bus)

    def stop(self):
        if not self.connection.is_closed():
            try:
                self.connection.close_sync(None)
            except GLib.Error:
                pass  # the bus went first
        harness.stop_process(self.process)
