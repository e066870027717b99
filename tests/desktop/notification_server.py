"""The fake notification server (fake_notification_server.py) as a test resource: started on a
test's private session bus, read and driven through its control interface."""

import json
from pathlib import Path

from gi.repository import Gio, GLib

import kelvo_harness as harness
from fake_service import FakeService

SCRIPT = Path(__file__).resolve().parent / "fake_notification_server.py"
NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
CONTROL = "org.kelvo.test.NotificationControl"


class NotificationServer(FakeService):
    def __init__(self, bus, *options):
        super().__init__(SCRIPT, bus, *options)

    def _call(self, method, signature=None, values=None):
        parameters = GLib.Variant(signature, values) if signature else None
        return self.connection.call_sync(NAME, PATH, CONTROL, method, parameters, None,
                                         Gio.DBusCallFlags.NONE, 5000, None).unpack()

    def calls(self):
        """Every Notify call so far: id, appName, summary, body, actions, hints, timeout, and
        whether it has been answered."""
        return json.loads(self._call("Calls")[0])

    def wait_for_calls(self, count, timeout=10.0):
        return harness.wait_until(lambda: len(self.calls()) >= count and self.calls(),
                                  timeout=timeout, what=f"{count} Notify call(s)")

    def click(self, notification_id):
        self._call("Click", "(u)", (notification_id,))

    def dismiss(self, notification_id, reason=2):
        self._call("Dismiss", "(uu)", (notification_id, reason))
