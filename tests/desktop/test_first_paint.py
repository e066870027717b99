"""The first frames of window main: with the dark theme stored, nothing light shows between
the window's first map and the page's first paint."""

import threading

from kelvo_harness import wait_until
from window_frames import WindowFrames

DARK_PAGE = "rgb(22, 23, 29)"


def light_share(pixels):
    return sum(1 for pixel in pixels if min(pixel) >= 200) / len(pixels)


def choose_dark_theme_and_quit(app):
    app.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the bridge")
    # The choice is stored and the page loaded again, so that it is the page itself that
    # applies it. Setting the attribute from here would race the page's own mount, which
    # applies what it read at its start and may come later on a slow machine.
    app.probe.eval("""localStorage.setItem('themePreference', 'dark');
        setTimeout(() => location.reload(), 0);
        return true""")
    app.probe.wait_for(f"""return document.readyState === 'complete'
        && getComputedStyle(document.documentElement).backgroundColor === {DARK_PAGE!r}""",
                       what="the reloaded page in the dark theme")
    kept = app.root / "web-data" / "data" / "page-backgrounds.json"
    wait_until(lambda: kept.is_file() and "#16171d" in kept.read_text(),
               what="the page's background to be kept")
    app.probe.request("exit", code=0)
    assert app.wait_exit(timeout=30) == 0


def test_a_stored_dark_theme_shows_no_light_frame_before_the_page_paints(display, launch):
    choose_dark_theme_and_quit(launch(name="dark"))

    frames = WindowFrames(display.name)
    grabbed, painted, stop = [], threading.Event(), threading.Event()

    def sample(window):
        after_paint = 0
        while after_paint < 5 and not stop.is_set():  # a few frames past the page's own paint
            pixels = frames.grab(window)
            if pixels:
                grabbed.append(pixels)
                after_paint += painted.is_set()

    sampler = None
    try:
        app = launch(name="dark")
        sampler = threading.Thread(target=sample, args=(frames.wait_for_map(),), daemon=True)
        sampler.start()
        app.probe.wait_for(f"""
            if (document.readyState !== 'complete') return false;
            if (getComputedStyle(document.documentElement).backgroundColor !== {DARK_PAGE!r}) return false;
            await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
            return true""", what="the page's first paint")
        painted.set()
        sampler.join(timeout=30)
    finally:
        stop.set()
        if sampler:
            sampler.join(timeout=30)
        frames.close()

    light = [index for index, pixels in enumerate(grabbed) if light_share(pixels) > 0.2]
    assert light == [], f"{len(light)} of {len(grabbed)} frames were light"
    # The last frames are the page's own: its dark background, not a blank window.
    assert grabbed[-1].count((22, 23, 29)) > len(grabbed[-1]) // 2
