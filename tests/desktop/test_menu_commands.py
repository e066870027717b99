"""The menu set as the page calls it: menus and items under resource ids, their order and
state, a menu bar in window main, a pop-up whose item the user chooses."""

import json

from page_calls import call, check_rows, invalid
import kelvo_harness as harness
from kelvo_harness import wait_until, x11

M = "kv/menu/"


def make(app, **fields):
    answer = call(app, M + "make", json.dumps(fields))
    assert "value" in answer, (fields, answer)
    return answer["value"]["rid"]


def listed(app, menu):
    return [(item["id"], item["kind"]) for item in call(app, M + "list_items", json.dumps({"rid": menu}))["value"]]


def hear(app, event):
    app.probe.eval(f"""
        const shell = window.__KELVO_SHELL__;
        window.__heard = [];
        const handler = shell.callback((message) => window.__heard.push(message.payload));
        await shell.invoke('kv/event/listen', {{ event: {json.dumps(event)}, handler }});
        return true""")


def popups(display, app):
    found = []
    for window in harness.visible_windows(display, app.pid):
        if window == app.main:
            continue
        geometry = x11(display, "xdotool", "getwindowgeometry", "--shell", str(window))
        values = dict(line.split("=") for line in geometry.split())
        if int(values["X"]) >= 0 and int(values["WIDTH"]) > 20:
            found.append((window, values))
    return found


def test_menu_commands(page):
    menu = make(page, kind="menu")
    open_ = make(page, kind="normal", id="open", text="_Open", accelerator="CmdOrCtrl+O")
    mark = make(page, kind="check", id="mark", text="Mark", checked=True)
    line = make(page, kind="separator")
    copy = make(page, kind="predefined", action="copy")
    image = call(page, "kv/image/from_pixels", "new Uint8Array(16 * 16 * 4).fill(200)",
                 json.dumps({"headers": {"width": 16, "height": 16}}))["value"]
    pictured = make(page, kind="icon", id="pictured", text="Pictured", icon=image)
    deep = make(page, kind="normal", id="deep", text="Deep")
    sub = make(page, kind="submenu", id="more", text="More", items=[deep])

    check_rows(page, [
        (M + "add_items", json.dumps({"rid": menu, "items": [open_, copy]}), None),
        (M + "prepend_items", json.dumps({"rid": menu, "items": [mark]}), None),
        (M + "insert_items", json.dumps({"rid": menu, "items": [line, sub], "position": 2}), None),
        (M + "add_items", json.dumps({"rid": menu, "items": [pictured]}), None),
    ])
    assert listed(page, menu) == [("mark", "check"), ("open", "normal"), ("", "separator"),
                                  ("more", "submenu"), ("", "predefined"), ("pictured", "icon")]
    check_rows(page, [
        (M + "find_item", json.dumps({"rid": menu, "id": "deep"}), {"rid": deep, "id": "deep", "kind": "normal"}),
        (M + "find_item", json.dumps({"rid": menu, "id": "absent"}), None),
        (M + "text", json.dumps({"rid": open_}), "_Open"),
        (M + "set_text", json.dumps({"rid": open_, "text": "열기"}), None),
        (M + "text", json.dumps({"rid": open_}), "열기"),
        (M + "text", json.dumps({"rid": copy}), "_Copy"),
        (M + "is_sensitive", json.dumps({"rid": open_}), True),
        (M + "set_sensitive", json.dumps({"rid": open_, "enabled": False}), None),
        (M + "is_sensitive", json.dumps({"rid": open_}), False),
        (M + "is_marked", json.dumps({"rid": mark}), True),
        (M + "set_marked", json.dumps({"rid": mark, "checked": False}), None),
        (M + "is_marked", json.dumps({"rid": mark}), False),
        (M + "set_accelerator", json.dumps({"rid": open_, "accelerator": "Shift+Alt+F5"}), None),
        (M + "set_accelerator", json.dumps({"rid": open_, "accelerator": None}), None),
        (M + "set_symbol", json.dumps({"rid": pictured, "icon": None}), None),
        (M + "set_symbol", json.dumps({"rid": pictured, "icon": image}), None),
        # The macOS menu bar's Help and Window menus: accepted, nothing to do on Linux.
        (M + "set_help_menu", json.dumps({"rid": sub}), None),
        (M + "set_mac_window_menu", json.dumps({"rid": sub}), None),
        (M + "remove_item", json.dumps({"rid": menu, "item": line}), True),
        (M + "remove_item", json.dumps({"rid": menu, "item": line}), False),
        (M + "remove_item_at", json.dumps({"rid": menu, "position": 0}), mark),
        (M + "remove_item_at", json.dumps({"rid": menu, "position": 40}), None),
        # Refusals.
        (M + "make", "{ kind: 'window' }", invalid(M + "make", "kind")),
        (M + "make", "{ kind: 'normal', accelerator: 'Ctrl+Nope' }", invalid(M + "make", "accelerator")),
        (M + "make", "{ kind: 'predefined', action: 'fly' }", invalid(M + "make", "action")),
        (M + "make", "{ kind: 'normal', enabled: 'no' }", invalid(M + "make", "enabled")),
        (M + "make", json.dumps({"kind": "submenu", "items": [menu]}), invalid(M + "make", "items")),
        (M + "add_items", json.dumps({"rid": sub, "items": [sub]}), invalid(M + "add_items", "items")),
        (M + "add_items", json.dumps({"rid": open_, "items": [deep]}), invalid(M + "add_items", "rid")),
        (M + "insert_items", json.dumps({"rid": menu, "items": [deep], "position": 99}),
         invalid(M + "insert_items", "position")),
        (M + "is_marked", json.dumps({"rid": open_}), invalid(M + "is_marked", "rid")),
        (M + "set_symbol", json.dumps({"rid": open_, "icon": image}), invalid(M + "set_symbol", "rid")),
        (M + "set_help_menu", json.dumps({"rid": open_}), invalid(M + "set_help_menu", "rid")),
        (M + "text", json.dumps({"rid": image}), lambda a: a == {"error": f"resource {image} is not a menu or menu item"}),
        (M + "text", "{}", invalid(M + "text", "rid")),
        (M + "set_in_window", json.dumps({"rid": sub}), invalid(M + "set_in_window", "rid")),
    ])
    default = call(page, M + "build_default")["value"]["rid"]
    assert listed(page, default) == [("", "submenu")] * 3
    assert call(page, "kv/resource/release", json.dumps({"rid": 0, "id": open_})) == {"value": None}
    assert call(page, M + "text", json.dumps({"rid": open_})) == {"error": f"resource {open_} not found"}


def test_menu_bar_and_pop_up(page, display):
    menu = make(page, kind="menu")
    first = make(page, kind="normal", id="first", text="First")
    file_menu = make(page, kind="submenu", id="file", text="File", items=[first])
    call(page, M + "add_items", json.dumps({"rid": menu, "items": [file_menu]}))
    full = call(page, "kv/webview/size")["value"]

    assert call(page, M + "set_in_window", json.dumps({"rid": menu})) == {"value": None}
    below = wait_until(lambda: (lambda p: p if p["y"] > 0 else None)(call(page, "kv/webview/place")["value"]),
                       what="the web view below the menu bar")
    assert call(page, "kv/webview/size")["value"]["height"] == full["height"] - below["y"]
    assert call(page, M + "set_app_menu", json.dumps({"rid": None})) == {"value": None}
    wait_until(lambda: call(page, "kv/webview/place")["value"]["y"] == 0, what="the menu bar to go")

    hear(page, "kv/menu-activated")
    popup = make(page, kind="menu", items=[first])
    x11(display, "xdotool", "mousemove", "--window", str(page.main), "200", "200")
    assert call(page, M + "pop_up", json.dumps({"rid": popup})) == {"value": None}
    window, geometry = wait_until(lambda: popups(display, page), what="the pop-up menu")[0]
    x11(display, "xdotool", "mousemove", "--window", str(window), str(int(geometry["WIDTH"]) // 2),
        str(int(geometry["HEIGHT"]) // 2))
    x11(display, "xdotool", "click", "1")
    heard = page.probe.wait_for("return window.__heard.length && window.__heard", what="the activation")
    assert heard == [{"id": "first", "rid": first}]
    wait_until(lambda: not popups(display, page), what="the pop-up to close")
