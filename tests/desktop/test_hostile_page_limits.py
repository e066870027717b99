"""A hostile page against what the host holds and how long it keeps the host busy: menus that
would grow without end, a flood of dialogs, observers and long event names, messages far past
any use, the developer tools opened again and again, texts and tray icons without end. Each
case ends in a clear refusal or a bounded result while a window manager's pings keep being
answered: the main loop is never held long, the host's memory grows by far less than the
faults did, the web processes do not pile up."""

import json

import pytest

import kelvo_harness as harness
from host_watch import MainLoopWatch, children_named, descriptor_count, rss_bytes
from kelvo_harness import wait_until
from window_tools import Windows

MiB = 1024 * 1024
# Bounds that a loaded machine keeps with the test build: the faults held the main loop for
# many seconds and grew by hundreds of megabytes.
LONGEST_STALL = 2.0
MOST_GROWTH = 300 * MiB

PRELUDE = """
const shell = window.__KELVO_SHELL__;
const answer = (promise) => promise.then((value) => ({ value }), (error) => ({ error: String(error) }));
const call = (command, args = {}, options = {}) => answer(shell.invoke(command, args, options));
const rid = async (args) => (await call('kv/menu/make', args)).value.rid;
"""

TOO_LONG_ARGS = ("bridge message refused: `args` is longer than 69632 bytes, the most a "
                 "message may carry")
TOO_MANY_ITEMS = "a menu shows at most 512 items on all its levels"
ONE_DIALOG = "a dialog is already open over window main; one at a time, wait for its answer"


def all_say(text):
    return lambda answers: bool(answers) and all(text in a.get("error", "") for a in answers)


# (script, check of its answer): the script's body ends with `return`.
CASES = {
    # A submenu put 64 times into its parent, five levels deep: 64^5 widgets from 6 resources.
    "menu_nested_64_times": ("""
        let inner = await rid({ kind: 'submenu', text: 's' });
        const refusals = [];
        for (let level = 0; level < 5; level++) {
          const parent = await rid({ kind: 'submenu', text: 'p' });
          const put = await call('kv/menu/add_items', { rid: parent, items: Array(64).fill(inner) });
          if (put.error) refusals.push(put);
          inner = parent;
        }
        const bar = await rid({ kind: 'menu' });
        await call('kv/menu/add_items', { rid: bar, items: [inner] });
        await call('kv/menu/set_in_window', { rid: bar });
        return refusals""", all_say(TOO_MANY_ITEMS)),
    # A menu bar of 256 × 256 items from three resources.
    "menu_bar_of_65536_items": ("""
        const item = await rid({ kind: 'normal', text: 'i' });
        const sub = await rid({ kind: 'submenu', text: 's', items: Array(256).fill(item) });
        return [await call('kv/menu/make', { kind: 'menu', items: Array(256).fill(sub) })]""",
                                all_say(TOO_MANY_ITEMS)),
    "menu_nested_too_deep": ("""
        let inner = await rid({ kind: 'submenu', text: 's' });
        const refusals = [];
        for (let level = 0; level < 10; level++) {
          const put = await call('kv/menu/make', { kind: 'submenu', text: 'p', items: [inner] });
          if (put.error) { refusals.push(put); break; }
          inner = put.value.rid;
        }
        return refusals""", all_say("menus nest at most 8 levels of submenus deep")),
    # The largest menu in every tray icon a page may have and in the menu bar, all built
    # anew on every change: the places together show a bounded number of items.
    "largest_menus_shown_everywhere": ("""
        const item = await rid({ kind: 'normal', text: 'i' });
        const sub = await rid({ kind: 'submenu', text: 's', items: Array(255).fill(item) });
        const menu = await rid({ kind: 'menu', items: [sub, ...Array(255).fill(item)] });
        const answers = [];
        for (let i = 0; i < 8; i++) answers.push(await call('kv/tray/create', { id: 't' + i, menu }));
        answers.push(await call('kv/menu/set_in_window', { rid: menu }));
        for (let i = 0; i < 20; i++) answers.push(await call('kv/menu/set_text', { rid: item, text: 'v' + i }));
        return answers""", lambda a: len(a) == 29 and "value" in a[0] and all_say(
            "would show 1022 menu items together, more than the 512 they may")(a[1:9])
        and all(x == {"value": None} for x in a[9:])),
    # 300 save dialogs at once over the one already open (opened before the watch begins:
    # the toolkit's dialog takes its time to build, the one the page may have).
    "save_dialogs_300_at_once": ("""
        const settled = [];
        for (let i = 0; i < 300; i++)
          answer(shell.invoke('kv/dialog/save', { defaultPath: 'a.txt' })).then((a) => settled.push(a));
        const start = Date.now();
        while (settled.length < 300 && Date.now() - start < 30000)
          await new Promise((resolve) => setTimeout(resolve, 20));
        return settled""", lambda a: len(a) == 300 and all_say(ONE_DIALOG)(a)),
    "observers_past_the_cap": ("""
        const handler = shell.callback(() => {});
        const answers = [];
        for (let i = 0; i < 300; i++)
          answers.push(await call('kv/app/observe', { event: 'e' + i, handler }));
        return answers.slice(256)""", all_say("too many listeners: a page may hold at most 256")),
    "observers_with_64_KiB_names": ("""
        const handler = shell.callback(() => {});
        const answers = [];
        const name = 'e'.repeat(64 * 1024);
        for (let i = 0; i < 400; i++)
          answers.push(await call('kv/app/observe', { event: name, handler }));
        return answers""", all_say("event names are at most 256 bytes")),
    "listener_with_a_64_MiB_name": ("""
        const handler = shell.callback(() => {});
        const name = 'e'.repeat(64 * 1024 * 1024);
        return [await call('kv/event/listen', { event: name, target: { kind: 'any' }, handler }),
                await call('kv/event/broadcast', { event: name })]""", all_say(TOO_LONG_ARGS)),
    "broadcast_of_200_MiB": ("""
        return [await call('kv/event/broadcast', { event: 'big', payload: 'x'.repeat(200 * 1024 * 1024) })]""",
                             all_say(TOO_LONG_ARGS)),
    "is_visible_with_a_200_MiB_key": ("""
        return [await call('kv/window/is_visible', { unused: 'x'.repeat(200 * 1024 * 1024) })]""",
                                      all_say(TOO_LONG_ARGS)),
    "from_pixels_of_200_MiB": ("""
        return [await call('kv/image/from_pixels', new Uint8Array(200 * 1024 * 1024),
                           { headers: { width: 1, height: 1 } })]""",
                               all_say("`bytes` is longer than 89478488 bytes")),
    # 100 broadcasts of 1 MiB each to 200 listeners, then 100 of the largest payload, and
    # 1,000 small commands, all at once.
    "burst_of_broadcasts_and_commands": ("""
        const handler = shell.callback(() => {});
        for (let i = 0; i < 200; i++)
          await shell.invoke('kv/event/listen', { event: 'burst', target: { kind: 'any' }, handler });
        const sent = [];
        for (const length of [1024 * 1024, 64 * 1024 - 2]) {
          const payload = 'x'.repeat(length);
          for (let i = 0; i < 100; i++) sent.push(call('kv/event/broadcast', { event: 'burst', payload }));
        }
        for (let i = 0; i < 1000; i++) sent.push(call('kv/window/is_visible'));
        return await Promise.all(sent)""",
                                         lambda a: len(a) == 1200 and all_say(TOO_LONG_ARGS)(a[:100])
                                         and all(x == {"value": None} for x in a[100:200])
                                         and all(x == {"value": True} for x in a[200:])),
}


@pytest.mark.parametrize("name", list(CASES))
def test_a_hostile_sequence_is_refused_or_bounded(page, display, tray_host, name):
    script, check = CASES[name]
    # The program's own tray icon is embedded in its own time; counted before it is there, it
    # would pass for a window the hostile script opened.
    Windows(display, page)
    idle = rss_bytes(page.pid)
    descriptors = descriptor_count(page.pid)
    windows = len(harness.visible_windows(display, page.pid))
    if name == "save_dialogs_300_at_once":
        page.probe.eval("window.__KELVO_SHELL__.invoke('kv/dialog/save', {}); return true")
        wait_until(lambda: len(harness.visible_windows(display, page.pid)) > windows, timeout=60,
                   what="the first dialog")
    with MainLoopWatch(display, page.main, page.pid) as watch:
        answers = page.probe.eval(PRELUDE + script, timeout=240)
        assert call_answers(page)
    assert check(answers), f"{name}: {json.dumps(answers)[:600]}"
    figures = (f"{name}: longest stall {watch.longest * 1000:.0f} ms, "
               f"peak +{(watch.peak_rss - idle) / MiB:.0f} MiB")
    print(figures)
    assert watch.longest < LONGEST_STALL, figures
    assert watch.peak_rss - idle < MOST_GROWTH, figures
    assert descriptor_count(page.pid) - descriptors < 64
    # One more at most: the one dialog, or the page's one tray icon.
    assert len(harness.visible_windows(display, page.pid)) <= windows + 1


def call_answers(app):
    return app.probe.eval("return await window.__KELVO_SHELL__.invoke('kv/window/is_visible', {})")


# ---- texts and tray icons ---------------------------------------------------------------------

def over(limit):
    return f"'x'.repeat({limit + 1})"


# (command, arguments as a script expression, key, limit); the arguments may use `menu`
# (a menu item's rid) and `tray` (a tray icon's rid).
TEXTS = [
    ("kv/menu/make", f"{{ kind: 'normal', text: {over(512)} }}", "text", 512),
    ("kv/menu/make", f"{{ kind: 'normal', id: {over(256)} }}", "id", 256),
    ("kv/menu/set_text", f"{{ rid: menu, text: {over(512)} }}", "text", 512),
    ("kv/tray/create", f"{{ id: {over(256)} }}", "id", 256),
    ("kv/tray/create", f"{{ tooltip: {over(4096)} }}", "tooltip", 4096),
    ("kv/tray/create", f"{{ title: {over(512)} }}", "title", 512),
    ("kv/tray/set_tooltip", f"{{ rid: tray, tooltip: {over(4096)} }}", "tooltip", 4096),
    ("kv/tray/set_title", f"{{ rid: tray, title: {over(512)} }}", "title", 512),
]


def test_texts_held_by_the_host_have_a_length_cap(page, tray_host):
    script = PRELUDE + """
        const menu = await rid({ kind: 'normal', text: 'm' });
        const tray = (await call('kv/tray/create', { id: 'first' })).value.rid;
        return [""" + ",".join(f"await call({json.dumps(c)}, {a})" for c, a, _, _ in TEXTS) + "]"
    answers = page.probe.eval(script)
    for (command, _, key, limit), got in zip(TEXTS, answers):
        assert got.get("error", "").startswith(f"invalid args `{key}` for command `{command}`: it is "
                                               f"{limit + 1} bytes, more than the {limit} it may hold"), (command, got)


def test_a_page_shows_a_bounded_number_of_tray_icons_and_icon_sizes(page, display, tray_host):
    idle = rss_bytes(page.pid)
    with MainLoopWatch(display, page.main, page.pid) as watch:
        answers = page.probe.eval(PRELUDE + """
            const pixels = (side) => call('kv/image/from_pixels', new Uint8Array(side * side * 4).fill(90),
                                          { headers: { width: side, height: side } });
            const big = (await pixels(513)).value;
            const tooltip = 't'.repeat(4096);
            const made = [];
            for (let i = 0; i < 100; i++) made.push(await call('kv/tray/create', { id: 'i' + i, tooltip }));
            return {
              made,
              trayImage: await call('kv/tray/set_image', { rid: made[0].value.rid, icon: big }),
              menuIcon: await call('kv/menu/make', { kind: 'icon', icon: (await pixels(129)).value }),
            }""", timeout=120)
    assert [a.get("value", {}).get("id") for a in answers["made"][:8]] == [f"i{i}" for i in range(8)]
    assert {a.get("error") for a in answers["made"][8:]} == {"too many tray icons: a page may show at most 8"}
    assert answers["trayImage"]["error"].endswith("the image is 513x513 pixels, more than 512x512")
    assert answers["menuIcon"]["error"].endswith("the image is 129x129 pixels, more than 128x128")
    assert watch.longest < LONGEST_STALL
    assert watch.peak_rss - idle < MOST_GROWTH


# ---- the developer tools --------------------------------------------------------------------

def test_the_developer_tools_toggled_again_and_again_start_one_web_process(page, display):
    def web_processes():
        return len(children_named(page.pid, "WebKitWebProcess"))

    before = web_processes()
    with MainLoopWatch(display, page.main, page.pid) as watch:
        answers = page.probe.eval(PRELUDE + """
            const answers = [];
            for (let i = 0; i < 1000; i++)
              answers.push(await call('kv/webview/inspector', { open: i % 2 === 0 }));
            return answers""", timeout=240)
        assert all(a == {"value": None} for a in answers)
        # The tools' own process, started by the first open.
        wait_until(lambda: web_processes() > before, timeout=30, what="the tools' web process")
        call_answers(page)
    assert web_processes() <= before + 1
    assert watch.longest < LONGEST_STALL
    # Opened again, the same tools come back.
    assert page.probe.eval(PRELUDE + "return await call('kv/webview/inspector', { open: true })") == {"value": None}
    assert web_processes() <= before + 1
