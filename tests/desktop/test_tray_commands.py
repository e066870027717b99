"""The tray set as the page calls it: a tray icon of the page's own beside the program's, its
image, texts, menu and visibility, clicks heard by the page, and the icon gone when the page
drops it or unloads."""

import json

import pytest

import kelvo_harness as harness
from kelvo_harness import wait_until, x11
from page_calls import call, check_rows, invalid
from test_menu_commands import hear, make
from window_tools import Windows

T = "kv/tray/"


@pytest.fixture
def tray_page(display, tray_host, launch):
    app = launch()
    windows = Windows(display, app)
    app.main = windows.main
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    return app, windows


def geometry(display, window):
    values = {}
    for line in x11(display, "xdotool", "getwindowgeometry", "--shell", str(window)).split():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return values


def page_trays(display, app, windows):
    """The program's tray plugs other than its own icon."""
    found = []
    for window in harness.visible_windows(display, app.pid):
        if window in (windows.main, windows.tray):
            continue
        g = geometry(display, window)
        if g["WIDTH"] <= 64 and g["HEIGHT"] <= 64 and 0 <= g["Y"] < 40:
            found.append(window)
    return found


def menus(display, app, windows, trays):
    return [w for w in harness.visible_windows(display, app.pid)
            if w not in (windows.main, windows.tray, *trays)
            and (lambda g: g["X"] >= 0 and g["Y"] >= 0 and g["WIDTH"] > 20)(geometry(display, w))]


def heard(app):
    return app.probe.eval("return window.__heard")


def test_tray_commands(tray_page, display):
    app, windows = tray_page
    hear(app, "kv/menu-activated")
    app.probe.eval("""
        const shell = window.__KELVO_SHELL__;
        const handler = shell.callback((message) => window.__heard.push(message.payload));
        await shell.invoke('kv/event/listen', { event: 'kv/tray-event', handler });
        return true""")
    image = call(app, "kv/image/from_pixels", "new Uint8Array(16 * 16 * 4).fill(255)",
                 json.dumps({"headers": {"width": 16, "height": 16}}))["value"]
    hello = make(app, kind="normal", id="hello", text="Hello")
    menu = make(app, kind="menu", items=[hello])

    created = call(app, T + "create", json.dumps({"id": "page-tray", "icon": image, "menu": menu,
                                                  "tooltip": "Kelvo", "title": "Kelvo tray"}))
    rid = created["value"]["rid"]
    assert created == {"value": {"rid": rid, "id": "page-tray"}}
    plug = wait_until(lambda: page_trays(display, app, windows), what="the page's tray icon")[0]

    r = json.dumps
    check_rows(app, [
        (T + "by_id", r({"id": "page-tray"}), rid),
        (T + "by_id", r({"id": "main"}), None),     # the program's own icon is not the page's
        (T + "set_tooltip", r({"rid": rid, "tooltip": "툴팁"}), None),
        (T + "set_tooltip", r({"rid": rid, "tooltip": None}), None),
        (T + "set_title", r({"rid": rid, "title": "Title"}), None),
        (T + "set_image", r({"rid": rid, "icon": image}), None),
        (T + "set_image", r({"rid": rid, "icon": None}), None),  # the program's window icon
        (T + "set_image_with_template", r({"rid": rid, "icon": image, "template": True}), None),
        # No meaning for this tray: accepted, nothing done.
        (T + "set_image_template", r({"rid": rid, "template": True}), None),
        (T + "set_scratch_folder", r({"rid": rid, "path": "/tmp"}), None),
        (T + "set_menu_on_primary", r({"rid": rid, "opens": True}), None),
        (T + "create", r({"id": "page-tray"}), invalid(T + "create", "id")),
        (T + "create", r({"icon": menu}), lambda a: a == {"error": f"resource {menu} is not an image"}),
        (T + "create", r({"menu": hello}), invalid(T + "create", "menu")),
        (T + "create", r({"tooltip": 5}), invalid(T + "create", "tooltip")),
        (T + "set_title", r({"rid": rid}), invalid(T + "set_title", "title")),
        (T + "set_visible", r({"rid": rid, "visible": "no"}), invalid(T + "set_visible", "visible")),
        (T + "set_menu", r({"rid": rid}), invalid(T + "set_menu", "menu")),
        (T + "set_tooltip", r({"rid": image, "tooltip": "x"}),
         lambda a: a == {"error": f"resource {image} is not a tray icon"}),
        (T + "drop_by_id", "{}", invalid(T + "drop_by_id", "id")),
    ])

    # A left click reaches the page; its menu opens and its item's activation too.
    x11(display, "xdotool", "mousemove", "--window", str(plug), "8", "8", "click", "1")
    clicks = app.probe.wait_for(
        "return window.__heard.filter((e) => e.kind === 'click' && e.buttonState === 'up').length && window.__heard",
        what="the click on the page's tray icon")
    assert {"id": "page-tray", "kind": "click", "button": "left", "buttonState": "up"}.items() <= \
        [e for e in clicks if e.get("buttonState") == "up"][0].items()
    popup = wait_until(lambda: menus(display, app, windows, [plug]), what="the page tray's menu")[0]
    g = geometry(display, popup)
    x11(display, "xdotool", "mousemove", "--window", str(popup), str(g["WIDTH"] // 2), str(g["HEIGHT"] // 2))
    x11(display, "xdotool", "click", "1")
    app.probe.wait_for("return window.__heard.some((e) => e.id === 'hello')", what="the menu activation")
    assert {"id": "hello", "rid": hello} in heard(app)

    # A changed item shows in the menu the tray already has; no menu at all is fine too.
    assert call(app, "kv/menu/set_text", r({"rid": hello, "text": "Changed"})) == {"value": None}
    assert call(app, T + "set_menu", r({"rid": rid, "menu": None})) == {"value": None}

    assert call(app, T + "set_visible", r({"rid": rid, "visible": False})) == {"value": None}
    wait_until(lambda: not page_trays(display, app, windows), what="the page's icon to hide")
    assert call(app, T + "set_visible", r({"rid": rid, "visible": True})) == {"value": None}
    wait_until(lambda: page_trays(display, app, windows), what="the page's icon to come back")

    assert call(app, T + "drop_by_id", r({"id": "page-tray"})) == {"value": True}
    wait_until(lambda: not page_trays(display, app, windows), what="the dropped icon to go")
    assert call(app, T + "drop_by_id", r({"id": "page-tray"})) == {"value": False}
    assert call(app, T + "by_id", r({"id": "page-tray"})) == {"value": None}
    assert call(app, T + "set_visible", r({"rid": rid, "visible": True})) == {"error": f"resource {rid} not found"}
    assert windows.is_viewable(windows.tray)

    # An icon the page still holds goes when the page unloads.
    assert "value" in call(app, T + "create", r({"id": "second"}))
    wait_until(lambda: page_trays(display, app, windows), what="the second icon")
    app.probe.eval("location.reload(); return true")
    wait_until(lambda: not page_trays(display, app, windows), what="the icon to go with the page")
    assert windows.is_viewable(windows.tray)
