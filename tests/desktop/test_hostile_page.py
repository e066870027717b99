"""What a hostile script in the page's main frame may try against the native side, as a whole
program: texts that would be cut short, nesting that would exhaust the stack, floods of
events, documents that are not the page, and web view features beyond the grants."""

import json
import shutil

import pytest

import kelvo_harness as harness
from kelvo_harness import wait_until, x11
from page_calls import call


def still_answers(app):
    return call(app, "kv/window/is_visible") == {"value": True} and app.process.poll() is None


# ---- texts with a NUL ------------------------------------------------------------------------

@pytest.mark.parametrize("command", ["flag_unread\0exit", "kv/process/restart\0exit"],
                         ids=["own_command", "restart"])
def test_a_command_name_with_a_nul_is_refused_whole(page, command):
    assert call(page, command) == {
        "error": "bridge message refused: a text holds a NUL character"}
    assert still_answers(page)


# ---- nesting -----------------------------------------------------------------------------------

DEEP = "JSON.parse('['.repeat(20000) + ']'.repeat(20000))"


@pytest.mark.parametrize("command, args", [
    ("send_room_notification", f"{{ title: 'a', body: 'b', roomId: 1, ignored: {DEEP} }}"),
    ("kv/event/broadcast", f"{{ event: 'deep', payload: {DEEP} }}"),
], ids=["ignored_key", "event_payload"])
def test_deep_nesting_is_refused_and_the_program_lives_on(page, command, args):
    answer = call(page, command, args)
    assert "nested deeper than 128 levels" in answer.get("error", ""), answer
    assert still_answers(page)


# ---- event floods ------------------------------------------------------------------------------

def test_a_broadcast_to_many_listeners_reaches_each_once(page):
    """300 listeners would cost 300 scripts of the payload each; they now share one."""
    heard = page.probe.eval("""
        const shell = window.__KELVO_SHELL__;
        const heard = new Map();
        for (let i = 0; i < 250; i++) {
          const handler = shell.callback((message) => heard.set(i, (heard.get(i) || 0) + 1));
          await shell.invoke('kv/event/listen', { event: 'flood', target: { kind: 'any' }, handler });
        }
        const payload = 'x'.repeat(60 * 1024);
        window.__flood = heard;
        window.__flood_done = new Promise((resolve) => {
          const last = shell.callback((message) => resolve(message.payload.length));
          shell.invoke('kv/event/listen', { event: 'flood-end', target: { kind: 'any' }, handler: last })
            .then(() => shell.invoke('kv/event/broadcast', { event: 'flood', payload }))
            .then(() => shell.invoke('kv/event/broadcast', { event: 'flood-end', payload: 'y' }));
        });
        return true""")
    assert heard
    assert page.probe.eval("return await window.__flood_done", timeout=30) == 1
    counts = page.probe.eval("return [window.__flood.size, [...window.__flood.values()].every((n) => n === 1)]")
    assert counts == [250, True]


def test_listeners_and_payloads_are_bounded(page):
    answers = page.probe.eval("""
        const shell = window.__KELVO_SHELL__;
        const handler = shell.callback(() => {});
        const answer = (promise) => promise.then((value) => ({ value }), (error) => ({ error: String(error) }));
        let last;
        for (let i = 0; i < 257; i++)
          last = await answer(shell.invoke('kv/event/listen', { event: 'many', target: { kind: 'any' }, handler }));
        const big = await answer(shell.invoke('kv/event/broadcast', { event: 'many', payload: 'x'.repeat(64 * 1024) }));
        return { last, big }""", timeout=30)
    assert answers["last"] == {"error": "too many listeners: a page may hold at most 256"}
    assert answers["big"] == {"error": "invalid args `payload` for command `kv/event/broadcast`: "
                                       "its JSON text is 65538 bytes, more than the 65536 an "
                                       "event may carry"}
    assert still_answers(page)


# ---- restart -------------------------------------------------------------------------------------

def test_a_restart_that_cannot_start_the_program_again_keeps_this_one(launch, tmp_path):
    copy = tmp_path / "kelvo-messenger"
    shutil.copy2(harness.program_path(), copy)
    app = launch(program=copy)
    app.wait_for_page()
    # The running program's file is gone: there is nothing to start again.
    copy.unlink()
    answer = call(app, "kv/process/restart")
    assert answer.get("error", "").startswith("cannot restart: "), answer
    assert still_answers(app)


# ---- documents that are not the page ---------------------------------------------------------

def test_a_blank_document_in_the_main_frame_gets_no_bridge(page):
    page.probe.eval("window.__old = true; location.href = 'about:blank'; return true")
    page.probe.wait_for("return !window.__old && document.URL === 'about:blank'",
                        what="the blank document")
    assert page.probe.eval("return typeof window.__KELVO_SHELL__") == "undefined"
    # Its own messages, whatever token they carry, are not the page's.
    answer = page.probe.eval("""
        try {
          await window.webkit.messageHandlers.kvbridge.postMessage({ cmd: 'flag_unread', args: '{}', token: 'x' });
          return 'answered';
        } catch (error) { return String(error); }""")
    assert answer == "Error: bridge message refused"
    # The page itself, loaded again, has its bridge.
    page.probe.eval("location.href = 'kelvo://app/index.html'; return true")
    page.probe.wait_for("return Boolean(window.__KELVO_SHELL__)", what="the page's bridge")
    assert call(page, "flag_unread") == {"value": None}


# ---- what the web view offers beyond the grants ----------------------------------------------

def refusals(app, kind):
    return [r["detail"] for r in app.probe.request("refusals") if r["kind"] == kind]


def test_print_opens_no_dialog(page, display):
    assert page.probe.eval("window.print(); return true")
    # The web view asks for the print after the script has gone on.
    assert wait_until(lambda: refusals(page, "print"), what="the print request") == [""]
    assert harness.visible_windows(display, page.pid) == [page.main]


def test_full_screen_is_refused(page, display):
    before = x11(display, "xdotool", "getwindowgeometry", str(page.main))
    answer = page.probe.eval("""
        const element = document.documentElement;
        const request = element.requestFullscreen || element.webkitRequestFullscreen;
        if (!request) return 'unavailable';
        return await Promise.resolve(request.call(element)).then(() => 'entered', () => 'refused')""")
    assert answer in ("unavailable", "refused")
    assert page.probe.eval("return !document.fullscreenElement && !document.webkitFullscreenElement")
    assert x11(display, "xdotool", "getwindowgeometry", str(page.main)) == before


def test_a_download_the_page_starts_writes_nothing(page):
    page.probe.eval("""
        const link = document.createElement('a');
        link.href = '/index.html';
        link.download = 'saved.html';
        document.body.append(link);
        link.click();
        return true""")
    assert wait_until(lambda: refusals(page, "download"), what="the download") == [
        "kelvo://app/index.html"]
    assert [p for p in page.home.rglob("saved.html*")] == []


EDITING = {"Cut", "Copy", "Paste", "Paste As Plain Text", "Select All", "Input Methods",
           "Insert Unicode Control Character"}


def test_the_context_menu_holds_only_editing_items(page, display):
    page.probe.eval("""
        const style = 'position:fixed;left:0;width:200px;height:40px;z-index:99999;';
        const link = document.createElement('a');
        link.href = '/index.html';
        link.textContent = 'a link';
        link.style.cssText = style + 'top:0;background:#fff';
        const field = document.createElement('textarea');
        field.value = 'some text';
        field.style.cssText = style + 'top:60px';
        document.body.append(link, field);
        return true""")
    x11(display, "xdotool", "mousemove", "--window", str(page.main), "20", "20", "click", "3")
    assert wait_until(lambda: refusals(page, "context-menu"), what="the link's menu") == [[]]
    x11(display, "xdotool", "mousemove", "--window", str(page.main), "20", "80", "click", "3")
    menus = wait_until(lambda: (lambda m: len(m) == 2 and m)(refusals(page, "context-menu")),
                       what="the text field's menu")
    assert "Paste" in menus[1] and set(menus[1]) <= EDITING, menus[1]
