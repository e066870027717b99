"""Tray icon main and window main as a whole program: closing hides the window, a double
click on the tray icon brings it back, the menu's "종료" quits, flag_unread paints the
unread disc and gaining the focus takes it away."""

import pytest

import kelvo_harness as harness
from kelvo_harness import wait_until, x11
from window_tools import Windows, red_pixels
from x11_messages import request_close

LEFT, MIDDLE, RIGHT = 1, 2, 3


@pytest.fixture
def program_windows(display, tray_host, launch):
    app = launch()
    return app, Windows(display, app)


def invoke(app, command, args="{}"):
    return app.probe.eval(f"return await window.__KELVO_SHELL__.invoke({command!r}, {args})")


def test_close_hides_the_window_and_keeps_the_page(program_windows):
    app, windows = program_windows
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    app.probe.eval("window.__kelvoMarker = 'kept'; return true")
    windows.close()
    windows.wait_hidden()
    assert app.process.poll() is None
    assert windows.is_viewable(windows.tray)
    assert app.probe.eval("return window.__kelvoMarker") == "kept"


@pytest.mark.parametrize("button", [LEFT, RIGHT, MIDDLE], ids=["left", "right", "middle"])
def test_double_click_on_the_tray_icon_restores_a_hidden_window(program_windows, button):
    app, windows = program_windows
    windows.close()
    windows.wait_hidden()
    windows.click_tray(button, repeat=2)
    windows.wait_shown_and_focused()
    # The delayed menu of the first click was cancelled by the double press.
    assert windows.popup_menus() == []


def test_single_click_opens_the_menu_and_leaves_the_window_hidden(program_windows, display):
    app, windows = program_windows
    windows.close()
    windows.wait_hidden()
    menu = windows.open_menu(LEFT)
    assert windows.is_viewable(menu)
    assert not windows.is_viewable()


@pytest.mark.parametrize("hidden", [False, True], ids=["window-shown", "window-hidden"])
def test_quit_item_ends_the_program_with_exit_code_0(program_windows, hidden):
    app, windows = program_windows
    if hidden:
        windows.close()
        windows.wait_hidden()
    menu = windows.open_menu(RIGHT)
    windows.choose_first_menu_item(menu)
    assert app.wait_exit(timeout=30) == 0


def test_flag_unread_paints_the_disc_until_the_window_gains_the_focus(program_windows):
    app, windows = program_windows
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    width, height, normal = windows.tray_pixels()
    assert red_pixels(width, height, normal, "corner") == 0

    windows.close()
    windows.wait_hidden()
    assert invoke(app, "flag_unread", "{ ignored: [1, 2] }") is None
    flagged = wait_until(lambda: (lambda p: p if p[2] != normal else None)(windows.tray_pixels()),
                         what="the tray icon to change")[2]
    assert red_pixels(width, height, flagged, "corner") > (width * height) // 20
    assert red_pixels(width, height, flagged, "elsewhere") <= red_pixels(width, height, normal, "elsewhere")

    # Flagging again changes nothing; the icon stays unread while the window is hidden.
    assert invoke(app, "flag_unread") is None
    assert windows.tray_pixels()[2] == flagged

    windows.click_tray(LEFT, repeat=2)
    windows.wait_shown_and_focused()
    wait_until(lambda: windows.tray_pixels()[2] == normal, what="the tray icon to be normal again")


def test_close_without_a_tray_host_quits_with_exit_code_0(display, launch):
    app = launch()
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    window = wait_until(lambda: harness.visible_windows(display, app.pid), what="window main")[0]
    # Hidden, the window could never come back and the tray's "종료" is out of reach.
    request_close(display.name, window)
    assert app.wait_exit(timeout=30) == 0


def test_close_hides_again_once_a_tray_host_appears(display, launch, request):
    app = launch()
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    request.getfixturevalue("tray_host")
    windows = Windows(display, app)  # waits for the icon to be embedded
    windows.close()
    windows.wait_hidden()
    assert app.process.poll() is None


def test_the_page_hears_window_main_lose_and_gain_the_focus(program_windows):
    app, windows = program_windows
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    app.probe.eval("""
        window.__focus = [];
        const handler = window.__KELVO_SHELL__.callback((message) => window.__focus.push(message.payload));
        return await window.__KELVO_SHELL__.invoke('kv/event/listen',
            { event: 'kv/window-focus', target: { kind: 'window', label: 'main' }, handler });""")
    # Without a window manager the starting focus follows the pointer, so the test first
    # gives window main the focus through the tray, then takes it away by closing.
    windows.close()
    windows.wait_hidden()
    windows.click_tray(LEFT, repeat=2)
    windows.wait_shown_and_focused()
    app.probe.wait_for("return window.__focus.at(-1) === true", what="the focus-gained event")
    windows.close()
    windows.wait_hidden()
    app.probe.wait_for("return window.__focus.at(-1) === false", what="the focus-lost event")
    assert app.probe.eval("return window.__focus").count(True) == 1
