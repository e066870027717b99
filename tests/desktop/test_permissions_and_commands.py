"""The permission check on the bridge and the shell commands the page calls, as a whole
program: what window main may and may not call, the listener with two grant entries, the save
dialog that opens exactly one path to the file write, and the page kept on its own origin."""

import http.server
import json
import os
import signal
import subprocess
import threading

import pytest

import command_lists
import kelvo_harness as harness
from kelvo_harness import wait_until, x11
from page_calls import call

TITLE = "Kelvo Messenger"


def is_viewable(display, window):
    return "Map State: IsViewable" in x11(display, "xwininfo", "-id", str(window))


@pytest.mark.parametrize("command, args, answer", [
    ("kv/window/show", "{}", None),
    ("kv/window/set_focus", "{}", None),
    ("kv/window/request_attention", "{ kind: 'informational' }", None),
    ("kv/window/is_visible", "{}", True),
], ids=["show_window", "focus_window", "request_window_attention", "query_window_visible"])
def test_window_main_may_call_its_window_commands(page, command, args, answer):
    assert call(page, command, args) == {"value": answer}


def test_query_window_focused_answers_a_boolean(page):
    assert isinstance(call(page, "kv/window/is_focused")["value"], bool)


def test_listen_event_answers_a_listener_id(page):
    page.probe.eval("window.__handler = window.__KELVO_SHELL__.callback(() => {}); return true")
    answer = call(page, "kv/event/listen",
                  "{ event: 'kv/window-focus', target: { kind: 'any' }, handler: window.__handler }")
    assert isinstance(answer.get("value"), int)


@pytest.mark.parametrize("command, args", [
    ("kv/window/hide", "{}"),
    ("kv/window/set_title", "{ value: 'changed' }"),
    ("kv/process/exit", "{ code: 3 }"),
], ids=["hide_window", "set_title", "exit_with_code"])
def test_ungranted_commands_are_refused_and_change_nothing(page, display, command, args):
    assert call(page, command, args) == {"error": f"Command {command} not allowed"}
    # The page's next call is answered after the refused one: had it run, it would have ended
    # the program, hidden the window or renamed it by now.
    assert call(page, "kv/window/is_visible") == {"value": True}
    assert page.process.poll() is None
    assert is_viewable(display, page.main)
    assert x11(display, "xdotool", "getwindowname", str(page.main)).strip() == TITLE


def test_flag_unread_needs_no_grant(page):
    assert call(page, "flag_unread") == {"value": None}


# Called with arguments that the command refuses or that do no harm; the restart and the
# updater's commands are left to their own tests (a save dialog would wait for the user).
SWEEP_ARGS = {"kv/dialog/save": "{ defaultPath: 5 }"}
NOT_SWEPT = {"kv/process/restart", "kv/updater/check", "kv/updater/download",
             "kv/updater/download_and_install", "kv/updater/install"}


def test_every_granted_command_is_carried(page):
    swept = [c for c in command_lists.granted_commands() if c not in NOT_SWEPT]
    # A grant list that reads as empty would pass the sweep below without calling anything.
    assert swept, "no granted command was read from the grant list"
    lacking = {}
    for command in swept:
        answer = call(page, command, SWEEP_ARGS.get(command, "{}"))
        if answer in ({"error": f"Command {command} not supported"},
                      {"error": f"Command {command} not allowed"}):
            lacking[command] = answer
    assert lacking == {}
    assert page.process.poll() is None


def test_every_command_not_granted_is_refused(page, display):
    granted = set(command_lists.granted_commands())
    answers = {command: call(page, command)
               for command in command_lists.all_commands() if command not in granted}
    # The lists check that they read every row; a catalogue read as empty would still pass.
    assert answers, "no command outside the grants was read from the catalogue"
    assert {c: a for c, a in answers.items() if a != {"error": f"Command {c} not allowed"}} == {}
    assert is_viewable(display, page.main)


def test_one_listener_through_the_two_entry_grant_hears_one_event_once(page):
    page.probe.eval("""
        const shell = window.__KELVO_SHELL__;
        window.__heard = [];
        const once = shell.callback((message) => window.__heard.push(message.payload));
        const marker = shell.callback(() => window.__heard.push('marker'));
        await shell.invoke('kv/event/listen', { event: 'perm-test', target: { kind: 'any' }, handler: once });
        await shell.invoke('kv/event/listen', { event: 'perm-marker', target: { kind: 'any' }, handler: marker });
        await shell.invoke('kv/event/broadcast', { event: 'perm-test', payload: 7 });
        await shell.invoke('kv/event/broadcast', { event: 'perm-marker', payload: 0 });
        return true""")
    # Events arrive in the order sent: once the marker is in, every copy of the first is too.
    heard = page.probe.wait_for("return window.__heard.includes('marker') && window.__heard",
                                what="the marker event")
    assert heard == [7, "marker"]


# ---- save dialog and file write -------------------------------------------------------------

def write_bytes(app, path, data):
    return call(app, "kv/fs/write_file", f"new Uint8Array({json.dumps(list(data))})",
                json.dumps({"headers": {"path": str(path)}}))


class SaveDialog:
    """The page's pick_save_path, answered by typing into the dialog as a user would."""

    def __init__(self, app, display, default_name="report.bin"):
        self.app = app
        self.display = display
        app.probe.eval(
            "window.__picked = window.__KELVO_SHELL__.invoke('kv/dialog/save', "
            f"{{ defaultPath: {json.dumps(default_name)} }})"
            ".then((value) => ({ value }), (error) => ({ error: String(error) })); return true")
        self.window = wait_until(self._dialog, timeout=30, what="the save dialog")

    def _dialog(self):
        others = [w for w in harness.visible_windows(self.display, self.app.pid) if w != self.app.main]
        return others[0] if others else None

    def _keys(self, *keys):
        x11(self.display, "xdotool", "windowfocus", "--sync", str(self.window))
        x11(self.display, "xdotool", "key", "--clearmodifiers", *keys)

    def choose(self, path):
        self._keys("ctrl+a")
        x11(self.display, "xdotool", "type", "--delay", "10", str(path))
        self._keys("Return")
        return self.answer()

    def cancel(self):
        self._keys("Escape")
        return self.answer()

    def answer(self):
        return self.app.probe.wait_for("return window.__picked && await window.__picked",
                                       what="the dialog's answer")


def forbidden(path):
    return {"error": f"Forbidden path: {path} was not chosen in a save dialog"}


def test_save_then_write_writes_exactly_the_bytes(page, display, tmp_path):
    target = tmp_path / "saved" / "report.bin"
    target.parent.mkdir()
    data = bytes([0, 1, 2, 127, 128, 254, 255]) + "한글".encode() + b"\r\n\x00"

    assert write_bytes(page, target, data) == forbidden(target)
    assert not target.exists()

    assert SaveDialog(page, display).choose(target) == {"value": str(target)}
    assert write_bytes(page, target, data) == {"value": None}
    assert target.read_bytes() == data

    # The same path stays allowed for the run; a whole new content replaces the old.
    assert write_bytes(page, target, b"second") == {"value": None}
    assert target.read_bytes() == b"second"
    assert sorted(p.name for p in target.parent.iterdir()) == ["report.bin"]


@pytest.mark.parametrize("written", ["other.bin", "x/../report.bin", "relative.bin"],
                         ids=["another_path", "dot_dot", "relative"])
def test_only_the_picked_path_may_be_written(page, display, tmp_path, written):
    picked = tmp_path / "report.bin"
    assert SaveDialog(page, display).choose(picked) == {"value": str(picked)}
    path = written if written == "relative.bin" else f"{tmp_path}/{written}"
    assert write_bytes(page, path, b"x") == forbidden(path)
    assert sorted(p.name for p in tmp_path.iterdir() if p.is_file()) == []


def test_a_cancelled_dialog_answers_null_and_allows_nothing(page, display, tmp_path):
    assert SaveDialog(page, display).cancel() == {"value": None}
    target = tmp_path / "report.bin"
    assert write_bytes(page, target, b"x") == forbidden(target)
    assert not target.exists()


# ---- the page stays on its origin -----------------------------------------------------------

class RecordingServer(http.server.ThreadingHTTPServer):
    """A page elsewhere, on loopback, that notes every request it gets."""

    def __init__(self):
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.requests.append(self.path)
                body = b"<!doctype html><title>elsewhere</title>"
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}"

    def stop(self):
        self.shutdown()
        self.server_close()


@pytest.fixture
def elsewhere():
    server = RecordingServer()
    yield server
    server.stop()


def test_links_elsewhere_and_new_windows_do_nothing(page, display, elsewhere):
    opened = page.probe.eval(f"""
        window.__before = true;
        for (const [href, target] of [['{elsewhere.url}/same-view', '_self'],
                                      ['{elsewhere.url}/new-window', '_blank']]) {{
          const link = document.createElement('a');
          link.href = href;
          link.target = target;
          document.body.append(link);
          link.click();
        }}
        const opened = window.open('{elsewhere.url}/opened');
        // Link navigations start from a task of their own: let them.
        for (let turn = 0; turn < 3; turn++) await new Promise((resolve) => setTimeout(resolve, 0));
        return opened === null""")
    assert opened, "window.open gave the page a window"
    # A navigation within the page's own origin still works and ends the document.
    page.probe.eval("location.assign('/index.html?after'); return true")
    page.probe.wait_for("return !window.__before && document.readyState === 'complete'",
                        what="the same-origin page to load")
    assert page.probe.eval("return location.href").startswith("kelvo://app/")
    assert elsewhere.requests == []
    assert harness.visible_windows(display, page.pid) == [page.main]


# ---- restart ---------------------------------------------------------------------------------

def programs_with_home(display, home):
    """Pids of the programs whose window is mapped on the display and that run with this HOME."""
    found = set()
    listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                            env=dict(os.environ, DISPLAY=display.name), capture_output=True, text=True)
    for window in listed.stdout.split():
        pid = int(x11(display, "xdotool", "getwindowpid", str(window)))
        try:
            environ = open(f"/proc/{pid}/environ", "rb").read().split(b"\0")
        except OSError:
            continue
        if f"HOME={home}".encode() in environ:
            found.add(pid)
    return found


def has_ended(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def test_restart_app_starts_the_program_again_and_ends_this_one(page, display):
    old = page.pid
    # The program ends as soon as it has answered the page, and the probe's own answer to this
    # eval travels apart from the page's call: it may never come. What counts is the new process.
    page.probe.send("eval", script="window.__KELVO_SHELL__.invoke('kv/process/restart', {}); return true")
    assert page.wait_exit(timeout=30) == 0
    new = None
    try:
        new = wait_until(lambda: (programs_with_home(display, page.home) - {old}) or None,
                         timeout=30, what="the restarted program's window").pop()
        probe = harness.Probe(page.socket_path, timeout=30)
        try:
            assert probe.wait_for("return Boolean(window.__KELVO_SHELL__)", timeout=30,
                                  what="the new bridge")
        finally:
            probe.close()
    finally:
        # Not a child of the test: stop it by its pid and wait until it has gone.
        if new is not None:
            os.kill(new, signal.SIGTERM)
            wait_until(lambda: has_ended(new), timeout=10,
                       what="the restarted program to end")
