"""A real status notifier host: Xfce's panel with only its status tray plugin, on the test's
display and session bus, configured in a folder of its own. The panel's plugin is a status
notifier watcher and host at once (and an XEmbed tray too)."""

import os
import subprocess
from collections import Counter
from pathlib import Path

from gi.repository import Gio, GLib

import kelvo_harness as harness
from fake_service import connect
from window_tools import screen_pixels

CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="40"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="icon-size" type="int" value="32"/>
    </property>
  </property>
</channel>
"""


class XfcePanel:
    def __init__(self, root, display, bus):
        self.display = display
        home = Path(root) / "panel-home"
        channel = home / ".config" / "xfce4" / "xfconf" / "xfce-perchannel-xml"
        channel.mkdir(parents=True, exist_ok=True)
        (channel / "xfce4-panel.xml").write_text(CONFIG)
        runtime = Path(root) / "panel-runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SESSION_MANAGER")}
        env.update(DISPLAY=display.name, DBUS_SESSION_BUS_ADDRESS=bus.address, HOME=str(home),
                   XDG_CONFIG_HOME=str(home / ".config"), XDG_RUNTIME_DIR=str(runtime),
                   NO_AT_BRIDGE="1")
        self.connection = connect(bus)
        # The panel's settings come from xfconfd, which the bus starts on demand with the bus's
        # own environment: that must point at the folder above.
        self.connection.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "UpdateActivationEnvironment",
            GLib.Variant("(a{ss})", ({"HOME": env["HOME"], "XDG_CONFIG_HOME": env["XDG_CONFIG_HOME"]},)),
            None, Gio.DBusCallFlags.NONE, 5000, None)
        # No window manager runs on the test display; the panel does without one.
        self.process = subprocess.Popen(["xfce4-panel", "--disable-wm-check"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            harness.wait_until(lambda: self._watcher("IsStatusNotifierHostRegistered"), timeout=20,
                               what="the panel's status notifier host")
            self.window = int(harness.wait_until(
                lambda: harness.x11(display, "xdotool", "search", "--onlyvisible", "--class",
                                    "xfce4-panel").split()[0],
                timeout=10, what="the panel window"))
        except Exception:
            self.stop()
            raise

    def _watcher(self, name):
        return self.connection.call_sync(
            "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
            "org.freedesktop.DBus.Properties", "Get",
            GLib.Variant("(ss)", ("org.kde.StatusNotifierWatcher", name)), None,
            Gio.DBusCallFlags.NO_AUTO_START, 5000, None).unpack()[0]

    def items(self):
        return self._watcher("RegisteredStatusNotifierItems")

    def pixels(self):
        """The panel as shown: (x, y, width, height, RGB bytes)."""
        values = {}
        for line in harness.x11(self.display, "xdotool", "getwindowgeometry", "--shell",
                                str(self.window)).split():
            key, _, value = line.partition("=")
            values[key] = int(value)
        x, y, width, height = values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]
        return x, y, width, height, screen_pixels(self.display, x, y, width, height)

    def icon(self):
        """Where the panel draws something other than its background (the one icon it holds):
        (x, y, width, height, RGB bytes of that box), or None."""
        px, py, width, height, rgb = self.pixels()
        background = Counter(rgb[i:i + 3] for i in range(0, len(rgb), 3)).most_common(1)[0][0]
        xs, ys = [], []
        for y in range(height):
            row = [x for x in range(width) if rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] != background]
            if len(row) > width // 2:
                continue  # the panel's border line, not an icon
            xs += row
            ys += [y] * len(row)
        if not xs:
            return None
        left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)
        w, h = right - left + 1, bottom - top + 1
        box = b"".join(rgb[((top + row) * width + left) * 3:((top + row) * width + left + w) * 3]
                       for row in range(h))
        return px + left, py + top, w, h, box

    def popup_menu(self):
        """A menu the panel's plugin shows (a top-level window of its wrapper process):
        (x, y, width, height), or None."""
        for window in harness.x11(self.display, "xdotool", "search", "--onlyvisible", "--maxdepth", "1",
                                  "--class", "wrapper-2.0").split():
            values = {}
            for line in harness.x11(self.display, "xdotool", "getwindowgeometry", "--shell", window).split():
                key, _, value = line.partition("=")
                values[key] = int(value)
            if values["X"] >= 0 and values["Y"] >= 0 and values["WIDTH"] > 20:
                return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]
        return None

    def stop(self):
        if not self.connection.is_closed():
            self.connection.close_sync(None)
        harness.stop_process(self.process)
