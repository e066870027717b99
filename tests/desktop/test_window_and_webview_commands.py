"""The window and web-view sets' queries as the page calls them, checked against what the X
server says about window main (there is no window manager: no frame, no maximising)."""

import re

from page_calls import call, check_rows, invalid
from kelvo_harness import wait_until, x11

SCREEN = {"width": 1600, "height": 1200}


def geometry(display, window):
    info = x11(display, "xwininfo", "-id", str(window))
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    return ({"x": field("Absolute upper-left X"), "y": field("Absolute upper-left Y")},
            {"width": field("Width"), "height": field("Height")})


def is_the_screen(monitor):
    return (monitor["position"] == {"x": 0, "y": 0} and monitor["size"] == SCREEN
            and monitor["scaleFactor"] == 1 and set(monitor["workArea"]) == {"position", "size"})


def test_window_queries(page, display):
    w = "kv/window/"
    origin, size = geometry(display, page.main)
    x11(display, "xdotool", "mousemove", "123", "45")
    wait_until(lambda: call(page, w + "global_pointer") == {"value": {"x": 123, "y": 45}},
               what="the pointer where it was moved")
    check_rows(page, [
        (w + "activity_tag", "{}", None),
        (w + "scene_tag", "{}", None),
        (w + "all_displays", "{}", lambda a: len(a["value"]) == 1 and is_the_screen(a["value"][0])),
        (w + "display_of_window", "{}", lambda a: is_the_screen(a["value"])),
        (w + "primary_display", "{}", lambda a: is_the_screen(a["value"])),
        (w + "locate_display", "{ x: 1599, y: 1199.5 }", lambda a: is_the_screen(a["value"])),
        (w + "locate_display", "{ x: 1600, y: 0 }", None),
        (w + "locate_display", "{ x: -1, y: 0 }", None),
        (w + "locate_display", "{ x: 1e300, y: -1e300 }", None),
        (w + "locate_display", "{ x: '1', y: 0 }", invalid(w + "locate_display", "x")),
        (w + "locate_display", "{ x: 1 }", invalid(w + "locate_display", "y")),
        (w + "hosted_windows", "{}", ["main"]),
        (w + "interior_origin", "{}", origin),
        (w + "interior_size", "{}", size),
        # Without a window manager there is no frame: the outer box is the inner one.
        (w + "overall_origin", "{}", origin),
        (w + "overall_size", "{}", size),
        (w + "is_atop", "{}", False),
        (w + "is_closable", "{}", True),
        (w + "is_decorated", "{}", True),
        (w + "is_enabled", "{}", True),
        (w + "is_fullscreen", "{}", False),
        (w + "is_maximisable", "{}", True),
        (w + "is_maximised", "{}", False),
        (w + "is_minimisable", "{}", True),
        (w + "is_minimised", "{}", False),
        (w + "is_resizable", "{}", True),
        (w + "scale_ratio", "{}", 1),
        (w + "theme", "{}", lambda a: a["value"] in ("light", "dark")),
        (w + "title", "{}", "Kelvo Messenger"),
        (w + "internal_flip_maximised", "{}", None),
    ])


def test_webview_queries(page, display):
    v = "kv/webview/"
    _, size = geometry(display, page.main)
    check_rows(page, [
        (v + "enumerate", "{}", [{"label": "main", "windowLabel": "main"}]),
        (v + "place", "{}", {"x": 0, "y": 0}),
        (v + "size", "{}", size),
        (v + "inspector", "{ open: 'yes' }", invalid(v + "inspector", "open")),
        (v + "inspector", "{}", invalid(v + "inspector", "open")),
        (v + "inspector", "{ open: true }", None),
        (v + "inspector", "{ open: false }", None),
    ])
    # The page still answers after its tools came and went.
    assert call(page, "kv/window/is_visible") == {"value": True}
