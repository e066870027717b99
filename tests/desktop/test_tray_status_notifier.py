"""Tray icon main in a status notifier host, read as a panel reads it over the session bus:
its pixmaps before and after flag_unread and focus, Activate bringing window main back, the
dbusmenu "종료" quitting, the XEmbed tray where no host takes the icon, and the icon moving
between the two as the watcher and its host come and go."""

import struct
import time

import pytest

from kelvo_harness import IDENTIFIER, wait_until, x11
from window_tools import Windows

DISC = bytes((255, 220, 38, 38))  # opaque red 220, 38, 38 as alpha, red, green, blue


def invoke(app, command, args="{}"):
    return app.probe.eval(f"return await window.__KELVO_SHELL__.invoke({command!r}, {args})")


def disc(width, height):
    """The pixels the unread disc covers: radius 0.3 of the shorter side, touching the
    right and bottom edges."""
    r = int(struct.unpack("f", struct.pack("f", min(width, height) * struct.unpack("f", struct.pack("f", 0.3))[0]))[0])
    cx, cy = width - 1 - r, height - 1 - r
    return {(x, y) for y in range(height) for x in range(width) if (x - cx) ** 2 + (y - cy) ** 2 <= r * r}


def window_icon(display, window):
    """Window main's icon as _NET_WM_ICON holds it (its first image, the original), in the
    pixmap's layout: (width, height, ARGB bytes in network order)."""
    text = x11(display, "xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON")
    values = [int(value) for value in text.split("=", 1)[1].replace(",", " ").split()]
    width, height = values[:2]
    return width, height, b"".join(v.to_bytes(4, "big") for v in values[2:2 + width * height])


def pixel(data, width, x, y):
    return data[(y * width + x) * 4:(y * width + x) * 4 + 4]


@pytest.fixture
def in_host(status_notifier_host, launch, display):
    """The program with a status notifier host and no XEmbed tray."""
    host = status_notifier_host()
    app = launch()
    item = host.wait_for_item()
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    return host, app, item, Windows(display, app, tray=False)


def test_the_host_sees_the_unread_image_until_activation_brings_the_window_back(in_host):
    host, app, item, windows = in_host
    assert item.startswith(f"org.kde.StatusNotifierItem-{app.pid}-")
    assert host.prop(item, "Id") == IDENTIFIER
    assert host.prop(item, "Status") == "Active"
    assert host.prop(item, "ItemIsMenu") is False
    # No title and no tooltip, as on the XEmbed tray.
    assert host.prop(item, "Title") == ""
    assert host.prop(item, "ToolTip") == ("", [], "", "")

    # The very pixels of the default window icon, as the XEmbed tray shows them.
    width, height, normal = host.pixmap(item)
    assert (width, height, normal) == window_icon(windows.display, windows.main)
    assert any(pixel(normal, width, x, y) != DISC for x, y in disc(width, height))

    # The host shows the icon, so closing hides the window rather than quitting.
    windows.close()
    windows.wait_hidden()
    assert app.process.poll() is None

    icons = host.new_icons(item)
    assert invoke(app, "flag_unread") is None
    wait_until(lambda: host.new_icons(item) > icons, what="NewIcon after flag_unread")
    _, _, unread = host.pixmap(item)
    painted = disc(width, height)
    for y in range(height):
        for x in range(width):
            expected = DISC if (x, y) in painted else pixel(normal, width, x, y)
            assert pixel(unread, width, x, y) == expected, (x, y)

    # Flagging again shows the same image; it stays while the window is hidden.
    assert invoke(app, "flag_unread") is None
    assert host.pixmap(item)[2] == unread

    icons = host.new_icons(item)
    host.activate(item)
    windows.wait_shown_and_focused()
    wait_until(lambda: host.new_icons(item) > icons, what="NewIcon after the focus")
    assert host.pixmap(item)[2] == normal


@pytest.mark.parametrize("hidden", [False, True], ids=["window-shown", "window-hidden"])
def test_quit_in_the_hosts_menu_ends_the_program_with_exit_code_0(in_host, hidden):
    host, app, item, windows = in_host
    items = host.menu_items(item)
    assert list(items) == ["종료"]
    assert items["종료"][1].get("enabled", True) is True
    if hidden:
        windows.close()
        windows.wait_hidden()
    host.click_menu_item(item, "종료")
    assert app.wait_exit(timeout=30) == 0


@pytest.mark.parametrize("watcher", [None, ["--no-host"], ["--refuse"]],
                         ids=["no-watcher", "watcher-without-host", "watcher-refusing"])
def test_without_a_host_that_takes_it_the_icon_is_in_the_xembed_tray(
        display, tray_host, status_notifier_host, launch, watcher):
    host = status_notifier_host(*watcher) if watcher is not None else None
    app = launch()
    windows = Windows(display, app)  # waits for the icon to be embedded in trayer
    if host is not None:
        assert host.items() == []
    windows.close()
    windows.wait_hidden()
    windows.click_tray(1, repeat=2)
    windows.wait_shown_and_focused()


def test_a_watcher_that_never_answers_does_not_hold_the_window(display, tray_host,
                                                             status_notifier_host, launch):
    status_notifier_host("--hang")
    app = launch()
    # With no answer the icon settles in the XEmbed tray.
    windows = Windows(display, app)
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    began = time.monotonic()
    made = invoke(app, "kv/tray/create", "{ id: 'second' }")
    assert made["id"] == "second"
    assert time.monotonic() - began < 1.5, "a tray icon is made without waiting for the watcher"
    began = time.monotonic()
    assert invoke(app, "kv/app/version") == "0.1.25"
    assert time.monotonic() - began < 1.0
    assert windows.embedded_tray() is not None


def test_the_icon_moves_with_the_watcher_and_its_host(display, tray_host, status_notifier_host, launch):
    app = launch()
    windows = Windows(display, app)
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    assert invoke(app, "flag_unread") is None

    def in_xembed_tray():
        return windows.embedded_tray() is not None

    # A panel starts: the icon leaves the XEmbed tray for it, keeping the unread image.
    host = status_notifier_host()
    item = host.wait_for_item()
    wait_until(lambda: not in_xembed_tray(), what="the icon to leave the XEmbed tray")
    width, height, unread = host.pixmap(item)
    assert all(pixel(unread, width, x, y) == DISC for x, y in disc(width, height))

    # Its host goes while the watcher stays, then comes back.
    host.set_host(False)
    wait_until(in_xembed_tray, what="the icon back in the XEmbed tray")
    wait_until(lambda: host.items() == [], what="the item to leave the watcher")
    host.set_host(True)
    host.wait_for_item()
    wait_until(lambda: not in_xembed_tray(), what="the icon to leave the XEmbed tray again")

    # The panel quits: the icon returns to the XEmbed tray, and still works there.
    host.stop()
    wait_until(in_xembed_tray, what="the icon back in the XEmbed tray")
    windows.tray = windows.embedded_tray()
    windows.close()
    windows.wait_hidden()
    windows.click_tray(1, repeat=2)
    windows.wait_shown_and_focused()


def test_under_wayland_the_icon_waits_for_a_host_and_quits_from_its_menu(
        wayland_display, status_notifier_host, launch):
    app = launch(display=None, env={"WAYLAND_DISPLAY": wayland_display.path, "GDK_BACKEND": "wayland"})
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    assert invoke(app, "kv/window/is_visible") is True
    assert invoke(app, "flag_unread") is None

    # No XEmbed tray exists here; the icon appears once a panel does, with the unread image.
    host = status_notifier_host()
    item = host.wait_for_item()
    width, height, unread = host.pixmap(item)
    assert all(pixel(unread, width, x, y) == DISC for x, y in disc(width, height))
    host.activate(item)
    assert invoke(app, "kv/window/is_visible") is True
    host.click_menu_item(item, "종료")
    assert app.wait_exit(timeout=30) == 0
    # GtkStatusIcon, an X11 thing, was never made here: it fails its checks on Wayland.
    assert "Gtk-CRITICAL" not in app.stderr()


@pytest.mark.parametrize("host_appears", [False, True], ids=["no-host-quits", "a-host-appears-hides"])
def test_under_wayland_closing_quits_until_a_host_shows_the_icon(
        wayland_display, status_notifier_host, launch, host_appears):
    app = launch(display=None, env={"WAYLAND_DISPLAY": wayland_display.path, "GDK_BACKEND": "wayland"})
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    if not host_appears:
        app.probe.request("close")
        assert app.wait_exit(timeout=30) == 0
        return
    status_notifier_host().wait_for_item()
    app.probe.request("close")
    wait_until(lambda: invoke(app, "kv/window/is_visible") is False, what="window main to be hidden")
    assert app.process.poll() is None
