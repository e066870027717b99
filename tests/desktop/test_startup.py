"""Start-up as a whole program: the fatal exit without a display, window main, the embedded
page, and independent launches."""

import subprocess

import pytest

import kelvo_harness as harness
from kelvo_harness import wait_until, x11


def main_window(display, app):
    return wait_until(lambda: harness.visible_windows(display, app.pid), timeout=30,
                      what="window main to be mapped")


def test_without_a_display_exits_101_with_a_report(launch):
    app = launch(display=None)
    assert app.wait_exit(timeout=30) == 101
    assert "display" in app.stderr()


@pytest.mark.parametrize("fault, report", [
    ("context", "the generated context panicked during creation"),
    ("window", "Failed to setup app: cannot create window main"),
    ("setup", "Failed to setup app: the setup step failed"),
])
def test_a_failing_start_up_step_exits_101_with_its_report(launch, fault, report):
    app = launch(env={"KELVO_PROBE_FAULT": fault})
    assert app.wait_exit(timeout=20) == 101
    assert report in app.stderr()


def test_maps_window_main_as_configured(display, launch):
    app = launch()
    windows = main_window(display, app)
    assert len(windows) == 1
    window = str(windows[0])

    info = x11(display, "xwininfo", "-id", window)
    assert "Map State: IsViewable" in info
    assert "Width: 1000" in info and "Height: 720" in info
    assert x11(display, "xdotool", "getwindowname", window).strip() == "Kelvo Messenger"
    hints = x11(display, "xprop", "-id", window, "WM_NORMAL_HINTS")
    assert "program specified minimum size: 480 by 480" in hints
    assert "maximum size" not in hints
    wm_class = x11(display, "xprop", "-id", window, "WM_CLASS")
    assert f'"{harness.IDENTIFIER}"' in wm_class


def expected_icon_cardinals():
    """The ICO's first image as _NET_WM_ICON holds it: width, height, then ARGB pixels."""
    rgba = subprocess.run(["convert", f"ico:{harness.REPO / 'icons' / 'icon.ico'}[0]", "-depth", "8", "rgba:-"],
                          capture_output=True, check=True).stdout
    assert len(rgba) == 32 * 32 * 4
    pixels = [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]
              for i in range(0, len(rgba), 4)]
    return [32, 32] + pixels


def net_wm_icon(display, window):
    text = x11(display, "xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON")
    return [int(value) for value in text.split("=", 1)[1].replace(",", " ").split()]


def test_window_main_carries_the_default_window_icon(display, launch):
    app = launch()
    window = str(main_window(display, app)[0])
    # GTK adds scaled copies after the original; the first icon is the original 32 x 32.
    assert net_wm_icon(display, window)[: 2 + 32 * 32] == expected_icon_cardinals()


def test_the_embedded_page_runs_its_module_script(display, launch):
    app = launch()
    main_window(display, app)
    app.probe.wait_for("return location.href.startsWith('kelvo://app/')", what="the page to load")
    # React renders into #root only when the bundle, a module script, ran.
    assert app.probe.wait_for("return document.getElementById('root')?.childElementCount > 0",
                              what="the page to render")
    script_type = app.probe.eval(
        "const s = document.querySelector('script[src^=\"/assets/\"]');"
        "const r = await fetch(s.src);"
        "return [s.type, r.headers.get('content-type'), r.headers.get('content-security-policy')]")
    assert script_type[0] == "module"
    assert script_type[1].startswith("text/javascript")
    assert script_type[2] is None


def test_two_launches_give_two_independent_windows(display, launch):
    first = launch(name="first", data_dir=False)
    second = launch(name="second", data_dir=False)
    first_windows = main_window(display, first)
    second_windows = main_window(display, second)
    assert len(first_windows) == 1 and len(second_windows) == 1
    assert first_windows != second_windows
    # Ending one leaves the other running with its window.
    first.stop()
    assert second.process.poll() is None
    assert harness.visible_windows(display, second.pid) == second_windows


def test_browser_storage_survives_a_restart(launch):
    env = {"KELVO_PROBE_DATA_DIR": ""}
    first = launch(name="profile", data_dir=False, env=env)
    first.probe.wait_for("return location.href.startsWith('kelvo://app/')", what="the page to load")
    first.probe.eval("localStorage.setItem('kelvo-test', 'kept'); return true")
    first.probe.request("exit", code=0)
    assert first.wait_exit() == 0
    data = first.home / ".local" / "share" / harness.IDENTIFIER
    assert data.is_dir()

    again = launch(name="profile", data_dir=False, env=env)
    again.probe.wait_for("return location.href.startsWith('kelvo://app/')", what="the page to load")
    assert again.probe.eval("return localStorage.getItem('kelvo-test')") == "kept"
