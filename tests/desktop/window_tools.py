"""Looking at and acting on the program's windows and its tray icon from outside, as a user
and a window manager would: map state, focus, close requests, clicks, tray pixels."""

import os
import subprocess

import kelvo_harness as harness
from kelvo_harness import wait_until, x11
from x11_messages import request_close

__all__ = ["choose_menu_item", "request_close", "Windows"]


def _geometry(display, window):
    values = {}
    for line in x11(display, "xdotool", "getwindowgeometry", "--shell", str(window)).split():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return values


def screen_pixels(display, x, y, width, height):
    """What the screen shows in that box: RGB bytes."""
    return subprocess.run(
        ["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8", "rgb:-"],
        env=dict(os.environ, DISPLAY=display.name), capture_output=True, check=True,
        timeout=10).stdout


def choose_menu_item(display, find_menu, timeout=15):
    """Clicks the item in the middle of a shown menu as a user would, once the menu can take
    it. find_menu() answers the menu's box (x, y, width, height) or None. A menu is mapped
    before it is whole (one filled from D-Bus grows as its items arrive), and GTK activates
    only the item it has selected under the pointer: so the click waits for the menu drawn and
    still, then for the item to light up under the pointer."""
    last = {}

    def drawn_and_still():
        box = find_menu()
        shown = (box, screen_pixels(display, *box)) if box else None
        before, last["shown"] = last.get("shown"), shown
        if not shown or shown != before:
            return None
        colours = {shown[1][i:i + 3] for i in range(0, len(shown[1]), 3)}
        return shown if len(colours) > 2 else None  # a bare frame is not a menu yet

    (x, y, width, height), still = wait_until(drawn_and_still, timeout=timeout, interval=0.2,
                                              what="the menu drawn whole")
    x11(display, "xdotool", "mousemove", str(x + width // 2), str(y + height // 2))
    wait_until(lambda: screen_pixels(display, x, y, width, height) != still, timeout=timeout,
               what="the menu item under the pointer to light up")
    x11(display, "xdotool", "click", "1")


class Windows:
    """The windows of one running program on a display."""

    def __init__(self, display, app, tray=True):
        """tray=False: the icon is not looked for in an XEmbed tray (a status notifier host
        shows it, or none)."""
        self.display = display
        self.app = app
        self.main = wait_until(self._find_main, timeout=15, what="window main to be mapped")
        self.tray = wait_until(self._find_tray, timeout=15, what="the tray icon to be embedded") if tray else None

    def embedded_tray(self):
        """The icon's window in the XEmbed tray now, or None."""
        return self._find_tray()

    def _find_main(self):
        for window in harness.visible_windows(self.display, self.app.pid):
            geometry = _geometry(self.display, window)
            if geometry["WIDTH"] >= 400:
                return window
        return None

    def _find_tray(self):
        # The icon is a small plug window of the program, inside trayer's panel.
        for window in harness.visible_windows(self.display, self.app.pid):
            geometry = _geometry(self.display, window)
            if geometry["WIDTH"] <= 64 and geometry["HEIGHT"] <= 64 and geometry["Y"] < 40:
                return window
        return None

    def popup_menus(self):
        # GTK also maps a small input-only helper off screen while a menu holds the pointer.
        menus = []
        for window in harness.visible_windows(self.display, self.app.pid):
            if window in (self.main, self.tray):
                continue
            geometry = _geometry(self.display, window)
            if geometry["X"] >= 0 and geometry["Y"] >= 0 and geometry["WIDTH"] > 20:
                menus.append(window)
        return menus

    def is_viewable(self, window=None):
        info = x11(self.display, "xwininfo", "-id", str(window or self.main))
        return "Map State: IsViewable" in info

    def has_focus(self):
        focused = int(x11(self.display, "xdotool", "getwindowfocus", "-f").strip())
        return focused == self.main

    def wait_hidden(self, timeout=10):
        wait_until(lambda: not self.is_viewable(), timeout=timeout, what="window main to be hidden")

    def wait_shown_and_focused(self, timeout=10):
        wait_until(lambda: self.is_viewable() and self.has_focus(), timeout=timeout,
                   what="window main to be shown and focused")

    def close(self):
        request_close(self.display.name, self.main)

    def click_tray(self, button=1, repeat=1):
        x11(self.display, "xdotool", "mousemove", "--window", str(self.tray), "8", "8",
            "click", "--repeat", str(repeat), "--delay", "60", str(button))

    def open_menu(self, button=1):
        self.click_tray(button)
        return wait_until(lambda: self.popup_menus(), timeout=10, what="the tray menu")[0]

    def choose_first_menu_item(self, menu):
        def box():
            geometry = _geometry(self.display, menu)
            return geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]
        choose_menu_item(self.display, box)

    def tray_pixels(self):
        """The tray icon as shown: (width, height, RGB bytes)."""
        geometry = _geometry(self.display, self.tray)
        rgb = subprocess.run(
            ["import", "-window", str(self.tray), "-depth", "8", "rgb:-"],
            env=dict(os.environ, DISPLAY=self.display.name), capture_output=True, check=True,
            timeout=10).stdout
        return geometry["WIDTH"], geometry["HEIGHT"], rgb


def red_pixels(width, height, rgb, where):
    """How many strongly red pixels lie in the bottom-right corner, where the unread disc
    sits (its bounding box starts at about 40% of each side), or "elsewhere"."""
    count = 0
    for y in range(height):
        for x in range(width):
            in_corner = x >= width * 0.35 and y >= height * 0.35
            if (where == "corner") != in_corner:
                continue
            r, g, b = rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
            if r >= 190 and g <= 80 and b <= 80:
                count += 1
    return count
