"""The whole road of tray icon main in a real status notifier host, Xfce's panel: the icon
shows there, turns unread after flag_unread, a click brings window main back and restores the
normal image, and "종료" in the panel's menu ends the program with exit code 0."""

from kelvo_harness import wait_until, x11
from window_tools import Windows, choose_menu_item, red_pixels


def invoke(app, command, args="{}"):
    return app.probe.eval(f"return await window.__KELVO_SHELL__.invoke({command!r}, {args})")


def click(display, x, y, button):
    x11(display, "xdotool", "mousemove", str(x), str(y), "click", str(button))


def test_the_panel_shows_the_icon_activates_the_window_and_quits_from_its_menu(display, xfce_panel, launch):
    app = launch()
    windows = Windows(display, app, tray=False)
    wait_until(lambda: any(item.startswith(f"org.kde.StatusNotifierItem-{app.pid}-")
                           for item in xfce_panel.items()), what="the item in the panel's watcher")
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")

    # Hidden, not iconified: the panel shows the icon. Window main no longer covers the panel.
    windows.close()
    windows.wait_hidden()
    x, y, width, height, normal = wait_until(xfce_panel.icon, what="the icon in the panel")
    assert width >= 16 and height >= 16
    assert red_pixels(width, height, normal, "corner") == 0

    assert invoke(app, "flag_unread") is None
    unread = wait_until(lambda: (lambda icon: icon if icon and red_pixels(icon[2], icon[3], icon[4], "corner")
                                 > (icon[2] * icon[3]) // 20 else None)(xfce_panel.icon()),
                        what="the unread disc in the panel")

    click(display, unread[0] + unread[2] // 2, unread[1] + unread[3] // 2, 1)
    windows.wait_shown_and_focused()
    windows.close()
    windows.wait_hidden()
    wait_until(lambda: (lambda icon: icon and red_pixels(icon[2], icon[3], icon[4], "corner") == 0)(xfce_panel.icon()),
               what="the normal image in the panel again")

    # The panel draws the menu from the item's dbusmenu: one entry, "종료".
    click(display, x + width // 2, y + height // 2, 3)
    choose_menu_item(display, xfce_panel.popup_menu)
    assert app.wait_exit(timeout=15) == 0
